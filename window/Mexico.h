#pragma once

#include "CountSpinEdit.h"
#include "StringGrid.h"

#include "pairing/StartRun.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The standard report of an error that escaped a command: a modal box with the error's text.
void showErrorReport(QWidget* parent, const char* what);

// The program's one window: the two timetables, the flight count, Start, the waiting-time
// matrix, the pairs, the total, and the File menu with Default, Reset and Exit.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The controls, named as the Start run knows them.
    QLabel* StaticText1;
    QLabel* Label1;
    CountSpinEdit* EditKol;
    StringGrid* GridMA;
    QLabel* StaticText2;
    StringGrid* GridAM;
    QPushButton* BtnStart;
    StringGrid* GridTW;
    StringGrid* GridRez;
    QLineEdit* LabeledEdit;
    QLabel* LabeledEditLabel;
    QMenu* File;
    QAction* Load;
    QAction* Reset;
    QAction* Exit;

    // What outlives a run: the count, the matrix, the best total and pairing.
    const pairing::RunState& runState() const { return runState_; }

public slots:
    void FormCreate();
    void BtnStartClick();
    void LoadClick();
    void ResetClick();
    void ExitClick();

private:
    void startRun();
    void createControls();
    void createMenu();
    std::string decimalSeparator() const;

    pairing::RunState runState_;
};
