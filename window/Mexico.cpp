#include "Mexico.h"

#include "pairing/DefaultTimetable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The count field and the total field as the Start run sees them.
class CountFieldText : public pairing::TextField {
public:
    explicit CountFieldText(CountSpinEdit& field) : field_(field) {}
    // A run always sees a corrected count, whichever way Start was pressed.
    std::string text() const override { return field_.correctedText().toStdString(); }
    void setText(const std::string& text) override { field_.setText(QString::fromStdString(text)); }

private:
    CountSpinEdit& field_;
};

class LineEditText : public pairing::TextField {
public:
    explicit LineEditText(QLineEdit& edit) : edit_(edit) {}
    std::string text() const override { return edit_.text().toStdString(); }
    void setText(const std::string& text) override { edit_.setText(QString::fromStdString(text)); }

private:
    QLineEdit& edit_;
};

// The invalid-timetable message: modal, owned by the window, error icon, one OK button.
class MessageBoxOwner : public pairing::MessageOwner {
public:
    explicit MessageBoxOwner(QWidget& owner) : owner_(owner) {}
    void showError(std::string_view text, std::string_view caption) override
    {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(caption.data(), caption.size()),
                        QString::fromUtf8(text.data(), text.size()), QMessageBox::Ok, &owner_);
        box.exec();
    }

private:
    QWidget& owner_;
};

QLabel* label(const QString& text, int left, int top, QWidget* parent)
{
    auto* created = new QLabel(text, parent);
    created->move(left, top);
    created->adjustSize(); // labels size themselves to their caption
    return created;
}

} // namespace

void showErrorReport(QWidget* parent, const char* what)
{
    QMessageBox::critical(parent, QApplication::applicationName(), QString::fromUtf8(what));
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8("Расписание"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // MS Sans Serif at 11 pixels; where it is missing, Liberation Sans (Arial's metrics) keeps
    // every caption within the place the layout gives it, which the wider DejaVu Sans does not.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setAutoFillBackground(true);

    createMenu();
    createControls();

    // The client area is the central widget; the menu bar sits above it. The window may grow
    // but never hides a control.
    centralWidget()->setMinimumSize(687, 426);
    resize(687, 426 + menuBar()->sizeHint().height());
    move(257, 96);

    FormCreate();
}

void TForm1::createMenu()
{
    File = menuBar()->addMenu(QStringLiteral("File"));
    File->setObjectName("File");
    Load = File->addAction(QStringLiteral("Default"), this, &TForm1::LoadClick);
    Load->setObjectName("Load");
    Reset = File->addAction(QStringLiteral("Reset"), this, &TForm1::ResetClick);
    Reset->setObjectName("Reset");
    Exit = File->addAction(QStringLiteral("Exit"), this, &TForm1::ExitClick);
    Exit->setObjectName("Exit");
}

void TForm1::createControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);

    StaticText1 = label(QString::fromUtf8("Расписание Мехико-Аккапулько"), 16, 11, client);
    Label1 = label(QString::fromUtf8("Количество рейсов (1-15)"), 368, 11, client);

    EditKol = new CountSpinEdit(client);
    EditKol->setRange(pairing::MinFlights, pairing::MaxFlights);
    EditKol->setGeometry(512, 8, 121, 22);

    const StringGrid::Layout timetable{pairing::TimetableColumns, 2, 0, 1, 40, 24, true, true, true};
    GridMA = new StringGrid(timetable, client);
    GridMA->setGeometry(16, 43, 619, 54);

    StaticText2 = label(QString::fromUtf8("Расписание Аккапулько-Мехико"), 16, 107, client);

    GridAM = new StringGrid(timetable, client);
    GridAM->setGeometry(16, 139, 619, 54);

    BtnStart = new QPushButton(QStringLiteral("Start"), client);
    BtnStart->setGeometry(16, 211, 75, 25);
    connect(BtnStart, &QPushButton::clicked, this, &TForm1::BtnStartClick);

    GridTW = new StringGrid({pairing::MatrixGridSize, pairing::MatrixGridSize, 1, 1, 30, 15, false, true, false},
                            client);
    GridTW->setGeometry(16, 251, 337, 161);

    GridRez = new StringGrid({2, pairing::PairsGridRows, 0, 1, 45, 15, false, false, false}, client);
    GridRez->setGeometry(368, 251, 113, 158);

    LabeledEdit = new QLineEdit(client);
    LabeledEdit->setReadOnly(true);
    LabeledEdit->setGeometry(496, 268, 145, 21);
    LabeledEditLabel = label(QString::fromUtf8("Суммарное время ожидания"), 496, 0, client);
    LabeledEditLabel->move(496, 268 - 3 - LabeledEditLabel->height());
    LabeledEditLabel->setBuddy(LabeledEdit);

    for (QWidget* control : std::initializer_list<QWidget*>{GridTW, GridRez, LabeledEdit}) {
        QPalette white = control->palette();
        white.setColor(QPalette::Base, Qt::white);
        control->setPalette(white);
    }
    setTabOrder(GridMA, GridAM);
    setTabOrder(GridAM, BtnStart);
    setTabOrder(BtnStart, GridTW);
    setTabOrder(GridTW, EditKol);
    setTabOrder(EditKol, GridRez);
    setTabOrder(GridRez, LabeledEdit);
}

std::string TForm1::decimalSeparator() const
{
    return QLocale::system().decimalPoint().toStdString();
}

void TForm1::FormCreate()
{
    pairing::labelGrids(GridMA->cells(), GridAM->cells(), GridRez->cells());
    LoadClick();
}

void TForm1::LoadClick()
{
    CountFieldText count(*EditKol);
    pairing::loadDefaultTimetable(count, GridMA->cells(), GridAM->cells(), decimalSeparator());
}

void TForm1::ResetClick()
{
    FormCreate();
}

void TForm1::ExitClick()
{
    close();
}

void TForm1::BtnStartClick()
{
    // The one command that can fail outside the timetable check: report it and carry on.
    try {
        startRun();
    } catch (const std::exception& error) {
        showErrorReport(this, error.what());
    }
}

void TForm1::startRun()
{
    CountFieldText count(*EditKol);
    LineEditText total(*LabeledEdit);
    MessageBoxOwner owner(*this);
    pairing::RunControls controls{count,           GridMA->cells(), GridAM->cells(), GridTW->cells(),
                                  GridRez->cells(), total,          owner,           decimalSeparator()};
    const pairing::RunOutcome outcome = pairing::BtnStartClick(runState_, controls);

    // Put the user on the first offending cell, ready to correct it.
    if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome)) {
        StringGrid* grid = invalid->timetable == pairing::Direction::MexicoAcapulco ? GridMA : GridAM;
        grid->focusCell(invalid->col, 1);
    }
}
