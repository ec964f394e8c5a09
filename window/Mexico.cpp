#include "Mexico.h"

#include <QScreen>

#include "MatrixMarks.h"

#include "ReadOnlyField.h"
#include "ResultsPrintView.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/ResultDisplay.h"
#include "planner/FlightLabels.h"
#include "timetablefile/TimetableFile.h"
#include "windowlogic/ChoicesSheet.h"
#include "windowlogic/PlannerPlace.h"
#include "windowlogic/WindowTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <utility>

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
void showInvalidTimetable(QWidget& owner)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(pairing::InvalidTimetableCaption),
                    QString::fromUtf8(pairing::InvalidTimetableText), QMessageBox::Ok, &owner);
    box.exec();
}

QLabel* label(const QString& text, int left, int top, QWidget* parent)
{
    auto* created = new QLabel(text, parent);
    created->move(left, top);
    created->adjustSize(); // labels size themselves to their caption
    return created;
}

// MS Sans Serif at 11 pixels; where it is missing, Liberation Sans (Arial's metrics) keeps
// every caption within the place the layout gives it, which the wider DejaVu Sans does not.
// The first of them the system has is named alone: given a list, Qt works out the fallback
// fonts of every family in it at start-up (the README's start-up figures say how much).
QFont windowFont()
{
    const QStringList wanted{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    // The system's own list, not hasFamily, which asks fontconfig to resolve each name as an
    // alias. A family that more than one foundry makes is listed as "Family [Foundry]".
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&](const QString& family) {
        return std::any_of(installed.begin(), installed.end(), [&](const QString& listed) {
            return listed == family || listed.startsWith(family + QStringLiteral(" ["));
        });
    };
    QFont font;
    if (const auto first = std::find_if(wanted.begin(), wanted.end(), isInstalled); first != wanted.end())
        font.setFamily(*first);
    else
        font.setFamilies(wanted);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The client area of the window at its smallest, where the controls stand as laid out below.
constexpr QSize MinimumClient(687, 426);
// The matrix grid there.
constexpr QSize MatrixAtSmallest(337, 161);

} // namespace

// One step of undo: the timetables and the count before and after a change.

void showErrorReport(QWidget* parent, const char* what)
{
    QMessageBox::critical(parent, QApplication::applicationName(), QString::fromUtf8(what));
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const QFont font = windowFont();
    setFont(font);
    QApplication::setFont(font); // menus, message boxes and tooltips too

    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setAutoFillBackground(true);

    history_ = new TimetableHistory([this] { return typedTimetable(); },
                                    [this](const pairing::TypedTimetable& typed) { enterTimetable(typed); }, this);
    files_ = new TimetableFiles({this, history_, [this] { return decimalSeparator(); },
                                 [this]() -> std::optional<std::string> {
                                     if (!results_)
                                         return std::nullopt;
                                     return timetablefile::writeResults(runState_, *results_);
                                 }},
                                this);
    createMenu();
    createControls();
    statusLine_ = new StatusLine;
    statusBar()->addWidget(statusLine_, 1);
    connect(files_, &TimetableFiles::said, statusLine_, &StatusLine::say);
    nameControls();

    // The client area is the central widget; the menu bar sits above it. The window may grow,
    // and then the matrix and the pairs grow with it; it never hides a control.
    centralWidget()->setMinimumSize(MinimumClient);
    centralWidget()->installEventFilter(this);
    resize(MinimumClient.width(),
           MinimumClient.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    move(257, 96);

    // Start-up is where undo begins, not a step of it; edits from then on count as unsaved.
    history_->asOneStep(QString(), [this] { FormCreate(); });
    history_->restart();
    files_->markSaved();
    setAcceptDrops(true);
    connect(GridMA, &StringGrid::edited, history_, [this] { history_->record(QString::fromUtf8(windowlogic::EditStep)); });
    connect(GridAM, &StringGrid::edited, history_, [this] { history_->record(QString::fromUtf8(windowlogic::EditStep)); });
    connect(EditKol, &QSpinBox::valueChanged, history_,
            [this] { history_->record(QString::fromUtf8(windowlogic::CountStep)); });
    connect(EditKol, &CountSpinEdit::corrected, statusLine_, &StatusLine::say);
    for (StringGrid* timetable : {GridMA, GridAM}) {
        connect(timetable, &StringGrid::blockPasted, this,
                [this](const windowlogic::PastePlan& block) { pasteBlock(block); });
        connect(timetable, &StringGrid::pasteLeftOut, statusLine_, &StatusLine::say);
    }
    // Any change to the timetables leaves the results shown behind until the next Start, and
    // back at the results' own timetable (by undo, say) they are current again; a change of the
    // planner's rules alone only changes the matrix's marks.
    freshness_ = windowlogic::ResultsFreshness(history_->recorded());
    connect(history_, &TimetableHistory::recordedChanged, this, [this] {
        if (freshness_.recorded(history_->recorded()) && freshness_.state() != windowlogic::Results::None)
            setResultsStale(freshness_.state() == windowlogic::Results::Stale);
        // What a pin or a forbid did is told until the next change, an undo among them.
        if (ruleSaid_) {
            ruleSaid_ = false;
            statusLine_->clear();
        }
        showMatrixMarks();
    });

    PinPair = new QAction(QString::fromUtf8(windowlogic::PinCommand), this);
    PinPair->setObjectName("PinPair");
    PinPair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(PinPair, &QAction::triggered, this, [this] { toggleRule(StringGrid::CellRule::Pinned); });
    ForbidPair = new QAction(QString::fromUtf8(windowlogic::ForbidCommand), this);
    ForbidPair->setObjectName("ForbidPair");
    ForbidPair->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(ForbidPair, &QAction::triggered, this, [this] { toggleRule(StringGrid::CellRule::Forbidden); });
    BackToStart = new QAction(QString::fromUtf8(windowlogic::StartResultsCommand), this);
    BackToStart->setShortcut(Qt::Key_Escape);
    connect(BackToStart, &QAction::triggered, this, [this] {
        if (planner_)
            planner_->variants()->showStartResults();
    });
    GridTW->addCellActions({PinPair, ForbidPair, BackToStart});
}

TForm1::~TForm1()
{
    // The panel hides as the window goes, and must not call back into a window half gone.
    if (planner_) {
        planner_->disconnect(this);
        planner_->variants()->disconnect(this);
    }
}

void TForm1::createMenu()
{
    File = menuBar()->addMenu(QStringLiteral("File"));
    File->setObjectName("File");
    Open = File->addAction(QStringLiteral("Open…"), files_, &TimetableFiles::openClick);
    Open->setObjectName("Open");
    Open->setShortcut(QKeySequence::Open);
    Save = File->addAction(QStringLiteral("Save"), files_, &TimetableFiles::saveClick);
    Save->setObjectName("Save");
    Save->setShortcut(QKeySequence::Save);
    SaveAs = File->addAction(QStringLiteral("Save As…"), files_, &TimetableFiles::saveAsClick);
    SaveAs->setObjectName("SaveAs");
    SaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExportResults = File->addAction(QStringLiteral("Export results…"), files_, &TimetableFiles::exportResultsClick);
    ExportResults->setObjectName("ExportResults");
    ExportResults->setEnabled(false);
    Print = File->addAction(QStringLiteral("Print…"), this, &TForm1::printClick);
    Print->setObjectName("Print");
    Print->setShortcut(QKeySequence::Print);
    Print->setEnabled(false);
    File->addSeparator();
    Load = File->addAction(QStringLiteral("Default"), this, &TForm1::LoadClick);
    Load->setObjectName("Load");
    Reset = File->addAction(QStringLiteral("Reset"), this, &TForm1::ResetClick);
    Reset->setObjectName("Reset");
    File->addSeparator();
    Exit = File->addAction(QStringLiteral("Exit"), this, &TForm1::ExitClick);
    Exit->setObjectName("Exit");
    // The menu bar from the keyboard: F10 opens File, and the arrows go on from there.
    auto* openMenu = new QShortcut(Qt::Key_F10, this);
    connect(openMenu, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(File->menuAction()); });

    // Qt's own translations of these captions follow the system language.
    Edit = menuBar()->addMenu(QStringLiteral("Edit"));
    Edit->setObjectName("Edit");
    // Undo and redo stop a search of the planner first: it worked on the timetable they replace.
    Undo = Edit->addAction(QCoreApplication::translate("QLineEdit", "&Undo"), this, [this] {
        if (planner_)
            planner_->stopSearch();
        history_->undo();
    });
    Undo->setObjectName("Undo");
    Undo->setShortcut(QKeySequence::Undo);
    Redo = Edit->addAction(QCoreApplication::translate("QLineEdit", "&Redo"), this, [this] {
        if (planner_)
            planner_->stopSearch();
        history_->redo();
    });
    Redo->setObjectName("Redo");
    Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Undo->setEnabled(false);
    Redo->setEnabled(false);
    connect(history_, &TimetableHistory::canUndoChanged, Undo, &QAction::setEnabled);
    connect(history_, &TimetableHistory::canRedoChanged, Redo, &QAction::setEnabled);

    View = menuBar()->addMenu(QStringLiteral("View"));
    View->setObjectName("View");
    ShowRotationChart = View->addAction(QStringLiteral("Rotation chart"), this, &TForm1::openRotationChart);
    ShowPlanner = View->addAction(QStringLiteral("Planner"), this, &TForm1::openPlanner);
    ShowPlanner->setObjectName("ShowPlanner");
    ShowPlanner->setShortcut(QKeySequence(Qt::Key_F7)); // the same key opens the Windows window's planner
    ShowRotationChart->setObjectName("ShowRotationChart");
}

void TForm1::openPlanner()
{
    // A new panel shows as it is docked: it is opening all the same.
    const bool opening = !planner_ || planner_->isHidden();
    if (!planner_) {
        planner_ = new PlannerPanel({[this] { return typedTimetable(); }, [this] { return decimalSeparator(); },
                                     [this](const pairing::TypedTimetable& typed, const QString& what,
                                            const windowlogic::ColumnPlaces& places) { history_->replace(typed, what, places); },
                                     [this] { return files_->currentFile(); }},
                                    this);
        addDockWidget(Qt::RightDockWidgetArea, planner_);
        // It follows every change to the timetables, undo and redo included.
        connect(history_, &TimetableHistory::recordedChanged, planner_, [this] {
            planner_->followFlights(history_->lastPlaces());
            if (planner_->isVisible())
                planner_->refresh();
            showMatrixMarks();
        });
        VariantsTab* variants = planner_->variants();
        connect(variants, &VariantsTab::variantChosen, this, [this] {
            if (planner_->variants()->chosenNumber() > 0 && (!results_ || resultsStale_))
                statusLine_->say(QString::fromUtf8("Вариант показывается на результатах нынешнего расписания: нажмите Start"));
            showMatrixMarks();
        });
        connect(variants, &VariantsTab::pricesToggled, this, &TForm1::showMatrixMarks);
        connect(variants, &VariantsTab::figuresShown, this, [this] {
            if (!planner_->variants()->conflict().isEmpty()) {
                statusLine_->say(QString::fromUtf8("Правила не выполнить: ") + planner_->variants()->conflict());
                ruleSaid_ = true;
            }
        });
        connect(variants, &VariantsTab::rulesEdited, this, &TForm1::setRules);
        connect(variants, &VariantsTab::pictureSaved, this,
                [this](const QString& path) { statusLine_->say(QString::fromUtf8("График сохранён: %1").arg(QDir::toNativeSeparators(path))); });
        connect(planner_, &QDockWidget::visibilityChanged, this, &TForm1::showMatrixMarks);
    }
    planner_->show();
    planner_->refresh();
    planner_->raise();
    if (opening)
        fitPlanner();
    planner_->whatIfTable()->setFocus();
}

int TForm1::resultsWidth() const
{
    // The smallest layout, widened where the matrix of the results shown needs it whole.
    int matrix = GridTW->verticalHeader()->width() + 2 * GridTW->frameWidth();
    for (int column = 0; column < (results_ ? runState_.FlightCount : 0); ++column)
        matrix += GridTW->columnWidth(column);
    return MinimumClient.width() + std::max(0, matrix - MatrixAtSmallest.width());
}

void TForm1::fitPlanner()
{
    // The window grows for the panel up to the screen and never past it, the panel beside the
    // results where its smallest width fits the screen and below them where not. It opens tall
    // enough for the panel's table whole where the screen allows.
    if (!planner_ || planner_->isHidden() || isMaximized() || isFullScreen() || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const int chrome = menuBar()->height() + statusBar()->height();
    const int results = resultsWidth();
    const windowlogic::PaneSize preferred{planner_->preferredWidth(), planner_->preferredHeight()};
    const windowlogic::PlannerPlace place = windowlogic::placePlanner(
        {results, MinimumClient.height()}, std::min(planner_->minimumSizeHint().width(), preferred.width), preferred,
        {width(), height() - chrome}, {area.width() - frame.width(), area.height() - frame.height() - chrome});
    const Qt::DockWidgetArea where = place.beside ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea;
    if (dockWidgetArea(planner_) != where) {
        addDockWidget(where, planner_);
        layout()->activate(); // the window's smallest size is now that of the new arrangement
    }
    resize(place.client.width, place.client.height + chrome);
    if (place.beside)
        resizeDocks({planner_}, {place.client.width - results}, Qt::Horizontal);
    else
        resizeDocks({planner_}, {place.client.height - MinimumClient.height()}, Qt::Vertical);
    // Whole on the screen.
    const QRect placed = frameGeometry();
    move(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())),
         std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Room beside the results that they do not use goes to the panel.
    if (planner_ && planner_->isVisible() && !planner_->isFloating() && dockWidgetArea(planner_) == Qt::RightDockWidgetArea)
        resizeDocks({planner_}, {std::max(planner_->minimumSizeHint().width(), width() - resultsWidth())}, Qt::Horizontal);
}

void TForm1::saveLayout(QSettings& settings) const
{
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/planner"), planner_ && !planner_->isHidden()); // the window may be closed
}

void TForm1::restoreLayout(const QSettings& settings)
{
    const QByteArray geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry); // Qt keeps it on a screen that is there
    if (settings.value(QStringLiteral("window/planner")).toBool())
        openPlanner(); // fitted to the screen as always, within the size kept
}

void TForm1::openRotationChart()
{
    if (!chart_) {
        chart_ = new RotationChart(this);
        chart_->setFont(font());
        chart_->setData(chartData_);
        chart_->setStale(resultsStale_);
        showMatrixMarks(); // titles it when a variant is shown
    }
    chart_->show();
    chart_->raise();
    chart_->activateWindow();
}

void TForm1::nameControls()
{
    // The names the program knows them by, for tests and tools that look them up.
    for (auto [control, name] : {std::pair<QWidget*, const char*>{StaticText1, "StaticText1"}, {Label1, "Label1"},
                                 {EditKol, "EditKol"}, {GridMA, "GridMA"}, {StaticText2, "StaticText2"},
                                 {GridAM, "GridAM"}, {BtnStart, "BtnStart"}, {GridTW, "GridTW"},
                                 {GridRez, "GridRez"}, {LabeledEdit, "LabeledEdit"},
                                 {LabeledEditLabel, "LabeledEditLabel"}})
        control->setObjectName(name);
    // What a screen reader calls each control: its caption or the caption above it.
    GridMA->setAccessibleName(StaticText1->text());
    GridAM->setAccessibleName(StaticText2->text());
    EditKol->setAccessibleName(Label1->text());
    GridTW->setAccessibleName(QString::fromUtf8(windowlogic::MatrixName));
    GridRez->setAccessibleName(QString::fromUtf8(windowlogic::PairsName));
    LabeledEdit->setAccessibleName(LabeledEditLabel->text());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        placeResultControls(static_cast<QResizeEvent*>(event)->size());
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::placeResultControls(QSize client)
{
    // Anchored to the right and bottom edges: what the window gains goes to the matrix and the
    // pairs; at the smallest size everything stands where the layout puts it.
    const int wider = std::max(0, client.width() - MinimumClient.width());
    const int taller = std::max(0, client.height() - MinimumClient.height());
    GridTW->setGeometry(16, 251, MatrixAtSmallest.width() + wider, MatrixAtSmallest.height() + taller);
    GridRez->setGeometry(368 + wider, 251, 113, 158 + taller);
    LabeledEdit->setGeometry(496 + wider, 268, 145, 21);
    LabeledEditLabel->move(496 + wider, 268 - 3 - LabeledEditLabel->height());
}

pairing::TypedTimetable TForm1::typedTimetable() const
{
    pairing::TypedTimetable typed;
    for (int col = 0; col < pairing::TimetableColumns; ++col) {
        typed.ma[col] = GridMA->cell(col, 1).toStdString();
        typed.am[col] = GridAM->cell(col, 1).toStdString();
    }
    typed.count = EditKol->text().toStdString();
    typed.pinnedPairs = pinnedPairs_;
    typed.forbiddenPairs = forbiddenPairs_;
    return typed;
}

void TForm1::enterTimetable(const pairing::TypedTimetable& typed)
{
    for (int col = 0; col < pairing::TimetableColumns; ++col) {
        GridMA->setCell(col, 1, QString::fromStdString(typed.ma[col]));
        GridAM->setCell(col, 1, QString::fromStdString(typed.am[col]));
    }
    EditKol->setText(QString::fromStdString(typed.count));
    pinnedPairs_ = typed.pinnedPairs;
    forbiddenPairs_ = typed.forbiddenPairs;
}

void TForm1::setRules(std::vector<std::string> pinned, std::vector<std::string> forbidden, const QString& what)
{
    pairing::TypedTimetable typed = typedTimetable();
    typed.pinnedPairs = std::move(pinned);
    typed.forbiddenPairs = std::move(forbidden);
    history_->replace(typed, what);
}

void TForm1::toggleRule(StringGrid::CellRule rule)
{
    // The grid shows the sheet's columns (Acapulco flights) across.
    const int column = GridTW->currentGridColumn();
    const int row = GridTW->currentGridRow();
    if (!results_ || resultsStale_ || !matrixSheet_ || column < 1 || row < 1 || column > runState_.FlightCount ||
        row > runState_.FlightCount) {
        statusLine_->say(QString::fromUtf8(windowlogic::RuleNeedsResultsText));
        return;
    }
    const std::size_t sheetColumn = static_cast<std::size_t>(column - 1);
    const std::size_t sheetRow = static_cast<std::size_t>(row - 1);
    const planner::Pair pair = matrixSheet_->cells[sheetColumn][sheetRow].crew.pair;
    windowlogic::RuleEdit edit = windowlogic::toggledRule(
        pinnedPairs_, forbiddenPairs_, pair, rule,
        planner::cellPointer(matrixSheet_->departures, pair, matrixSheet_->rowHeaders[sheetRow], matrixSheet_->columnHeaders[sheetColumn]));
    setRules(std::move(edit.pinned), std::move(edit.forbidden), QString::fromStdString(edit.step));
    statusLine_->say(QString::fromStdString(edit.said));
    ruleSaid_ = true;
}

void TForm1::showMatrixMarks()
{
    // Marks belong to results of the timetable as it stands.
    const bool current = results_ && !resultsStale_;
    if (planner_)
        planner_->variants()->setStartTotal(current ? std::optional<std::int64_t>(runState_.BestTotal) : std::nullopt,
                                            current ? std::optional<std::int64_t>(results_->smallestTotal) : std::nullopt);
    VariantsTab* variants = planner_ && planner_->isVisible() ? planner_->variants() : nullptr;
    const planner::RankedPairing* variant = current && variants ? variants->chosenVariant() : nullptr;
    if (!current) {
        variantShown_->hide();
        return;
    }
    const int number = variant ? variants->chosenNumber() : 0;
    matrixSheet_ = variant ? windowlogic::variantSheet(*results_, runState_, *variant) : windowlogic::startSheet(*results_, runState_);
    // Which variant the marks belong to, and whose matrix the grid shows, over the matrix.
    variantShown_->setVisible(variant);
    if (variant) {
        variantShown_->setText(QString::fromStdString(windowlogic::variantShownText(number, matrixSheet_->plannerOrder)));
        variantShown_->adjustSize();
    }
    const planner::PairPrices* prices = variants && variants->pricesShown() && variants->prices() ? &*variants->prices() : nullptr;
    markMatrix(*GridTW, *matrixSheet_, {number, &pinnedPairs_, &forbiddenPairs_, prices});
    // Prices are wider than waits: while they are shown, the columns widen to fit them.
    GridTW->fitColumnsToOverlays();
    const std::int64_t best = variant ? variants->ranked().front().total : 0;
    chartData_ = chartOf(*matrixSheet_, variant ? QString::fromStdString(windowlogic::variantTotalText(number, variant->total, best))
                                                : LabeledEdit->text());
    if (chart_) {
        chart_->setData(chartData_);
        chart_->setWindowTitle(QString::fromStdString(windowlogic::rotationChartTitle(number)));
    }
}

void TForm1::createControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);

    StaticText1 = label(QString::fromUtf8(pairing::MexicoAcapulcoCaption), 16, 11, client);
    Label1 = label(QString::fromUtf8("Количество рейсов (1-15)"), 368, 11, client);

    EditKol = new CountSpinEdit(client);
    EditKol->setRange(pairing::MinFlights, pairing::MaxFlights);
    EditKol->setGeometry(512, 8, 121, 22);

    const StringGrid::Layout timetable{pairing::TimetableColumns, 2, 0, 1, 40, 24, true, true};
    GridMA = new StringGrid(timetable, client);
    GridMA->setGeometry(16, 43, 619, 54);

    StaticText2 = label(QString::fromUtf8(pairing::AcapulcoMexicoCaption), 16, 107, client);

    GridAM = new StringGrid(timetable, client);
    GridAM->setGeometry(16, 139, 619, 54);

    BtnStart = new QPushButton(QStringLiteral("Start"), client);
    BtnStart->setAutoDefault(true); // Enter on the focused button presses it, as Space does
    BtnStart->setGeometry(16, 211, 75, 25);
    connect(BtnStart, &QPushButton::clicked, this, &TForm1::BtnStartClick);

    GridTW = new StringGrid({pairing::MatrixGridSize, pairing::MatrixGridSize, 1, 1, 30, 15, false, true}, client);
    GridTW->setGeometry(QRect(QPoint(16, 251), MatrixAtSmallest));
    variantShown_ = label(QString(), 104, 216, client);
    variantShown_->setObjectName(QStringLiteral("VariantShown"));
    QFont bold = variantShown_->font();
    bold.setBold(true);
    variantShown_->setFont(bold);
    variantShown_->hide();

    GridRez = new StringGrid({2, pairing::PairsGridRows, 0, 1, 45, 15, false, false}, client);
    GridRez->setGeometry(368, 251, 113, 158);

    LabeledEdit = new ReadOnlyField(client);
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
    history_->asOneStep(QString::fromUtf8(windowlogic::DefaultStep), [this] {
        pinnedPairs_.clear(); // the rules name pairs of the timetable replaced
        forbiddenPairs_.clear();
        CountFieldText count(*EditKol);
        pairing::loadDefaultTimetable(count, GridMA->cells(), GridAM->cells(), decimalSeparator());
    });
}

void TForm1::ResetClick()
{
    history_->asOneStep(QString::fromUtf8(windowlogic::ResetStep), [this] { FormCreate(); });
}

void TForm1::ExitClick()
{
    close();
}

void TForm1::BtnStartClick()
{
    // A run reports a refused timetable or count in its outcome; what else could escape it
    // (running out of memory) gets the standard error report, and the window carries on.
    try {
        startRun();
    } catch (const std::exception& error) {
        showErrorReport(this, error.what());
    }
}

void TForm1::startRun()
{
    GridTW->clearNotes(); // the run blanks the grids; their notes go with the old results
    GridRez->clearNotes();
    statusLine_->clear();
    chartData_ = windowlogic::RotationData{};
    results_.reset();
    matrixSheet_.reset();
    freshness_.refused();
    ExportResults->setEnabled(false);
    Print->setEnabled(false);
    CountFieldText count(*EditKol);
    LineEditText total(*LabeledEdit);
    pairing::RunControls controls{count,           GridMA->cells(), GridAM->cells(), GridTW->cells(),
                                  GridRez->cells(), total,          decimalSeparator()};
    const pairing::RunOutcome outcome = pairing::BtnStartClick(runState_, controls);
    // A correction of the count this run read, made now or as the field lost the focus to
    // Start, is said again after the run unless the run has more to say.
    const QString countNote = EditKol->takeNote();
    if (const auto* invalidCount = std::get_if<pairing::InvalidCount>(&outcome)) {
        showErrorReport(this, invalidCount->message().c_str());
        return;
    }
    if (std::holds_alternative<pairing::InvalidTimetable>(outcome))
        showInvalidTimetable(*this);
    history_->record(QString::fromUtf8(windowlogic::CountStep)); // the run may have corrected the count

    if (const auto* summary = std::get_if<pairing::RunSummary>(&outcome)) {
        setResultsStale(false);
        results_ = *summary;
        freshness_.ran(history_->recorded());
        explainResults(*summary);
        if (summary->smallestTotal >= runState_.BestTotal && !countNote.isEmpty())
            statusLine_->say(countNote);
        // Every matrix cell says which crew it stands for; the chosen pairs are marked, and the
        // planner's variants give way to Start's own results.
        if (planner_)
            planner_->variants()->showStartResults();
        showMatrixMarks();
        ExportResults->setEnabled(true);
        Print->setEnabled(true);
        // Tell a screen reader the new total, which appears away from the focus.
        LabeledEdit->setAccessibleDescription(LabeledEdit->text());
        QAccessibleEvent announcement(LabeledEdit, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
    }
    // Put the user on the first offending cell, ready to correct it.
    if (chart_)
        chart_->setData(chartData_);
    if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome)) {
        statusLine_->say(refusal(*invalid));
        StringGrid* grid = invalid->timetable == pairing::Direction::MexicoAcapulco ? GridMA : GridAM;
        grid->focusCell(invalid->col, 1);
    }
}

void TForm1::explainResults(const pairing::RunSummary& summary)
{
    // Each pair explains its crew, naming the flights as the timetables do.
    const windowlogic::MatrixSheet sheet = windowlogic::startSheet(summary, runState_);
    for (std::size_t row = 0; row < sheet.crews.size(); ++row) {
        const QString text = QString::fromStdString(planner::crewText(sheet.departures, sheet.crews[row]));
        GridRez->setCellNote(0, static_cast<int>(row) + 1, text, false);
        GridRez->setCellNote(1, static_cast<int>(row) + 1, text, false);
    }
    const QString note = resultsNote(summary);
    if (!note.isEmpty())
        statusLine_->say(note);
}

QString TForm1::resultsNote(const pairing::RunSummary& summary) const
{
    return summary.smallestTotal < runState_.BestTotal ? QString::fromStdString(pairing::smallestTotalNote(summary.smallestTotal))
                                                       : QString();
}

void TForm1::pasteBlock(const windowlogic::PastePlan& block)
{
    history_->asOneStep(QString::fromUtf8(windowlogic::PasteStep), [&] {
        GridMA->fillRow(1, block.firstColumn, block.rows[0]);
        GridAM->fillRow(1, block.firstColumn, block.rows[1]);
    });
    const std::string leftOut = windowlogic::leftOutText(block);
    if (!leftOut.empty())
        statusLine_->say(QString::fromStdString(leftOut));
}

void TForm1::setResultsStale(bool stale)
{
    const QString staleText = QString::fromUtf8(windowlogic::StaleResultsText);
    if (stale)
        statusLine_->say(staleText);
    // Results current again come back whole, with their note.
    if (!stale && resultsStale_ && statusLine_->text() == staleText)
        statusLine_->say(results_ ? resultsNote(*results_) : QString());
    if (stale == resultsStale_)
        return;
    resultsStale_ = stale;
    // Greyed text, and the same said to a screen reader.
    for (QWidget* result : std::initializer_list<QWidget*>{GridTW, GridRez, LabeledEdit}) {
        QPalette colours = result->palette();
        colours.setColor(QPalette::Text, stale ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
        result->setPalette(colours);
        result->setAccessibleDescription(stale ? staleText : QString());
    }
    if (!stale)
        LabeledEdit->setAccessibleDescription(LabeledEdit->text());
    if (chart_)
        chart_->setStale(stale);
}

QString TForm1::refusal(const pairing::InvalidTimetable& invalid) const
{
    const StringGrid* grid = invalid.timetable == pairing::Direction::MexicoAcapulco ? GridMA : GridAM;
    return QString::fromStdString(
        pairing::refusalText(invalid, grid->cell(invalid.col, 1).toStdString(), decimalSeparator()));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close request during a search stops it; the window then closes as always.
    if (planner_)
        planner_->stopSearch();
    if (files_->maybeSave())
        event->accept();
    else
        event->ignore();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TimetableFiles::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = TimetableFiles::droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (files_->maybeSave())
        files_->openFile(path);
}

void TForm1::printClick()
{
    if (!results_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QString::fromUtf8("Печать результатов"));
    if (dialog.exec() == QDialog::Accepted)
        printResults(printer);
}

void TForm1::printResults(QPagedPaintDevice& device) const
{
    PrintedPage page{font(),        StaticText1->text(), GridMA, StaticText2->text(), GridAM, Label1->text(),
                     EditKol->text(), nullptr,           GridTW, GridRez,             LabeledEditLabel->text(),
                     LabeledEdit->text(), QString(),     chartData_};
    if (results_) {
        page.results = &runState_;
        if (results_->smallestTotal < runState_.BestTotal)
            page.smallestTotalNote = QString::fromStdString(pairing::smallestTotalNote(results_->smallestTotal));
    }
    printPage(device, page);
}
