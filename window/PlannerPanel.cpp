#include "PlannerPanel.h"
#include "AccessibleScrollArea.h"

#include "windowlogic/WindowTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#ifdef __linux__
#include <sys/resource.h>
#endif
#include <memory>

namespace {

constexpr int BestMoveRole = Qt::UserRole + 2;
constexpr int CurveRole = Qt::UserRole + 3; // the row's day curve, by its index

// Frames the best single move, so it shows whatever the cell's colour or highlight, and draws
// each flight's day curve: the total against the shift from -12 to +12 hours, now as a line,
// the stable range shaded, gaps where no pairing without impossible pairs remains.
QColor colour(const windowlogic::Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Frames the best single move, so it shows whatever the cell's colour or highlight, and draws
// each flight's day curve as the sheet lays it out.
class PlannerCells : public QStyledItemDelegate {
public:
    PlannerCells(const windowlogic::PlannerSheet& sheet, QObject* parent) : QStyledItemDelegate(parent), sheet_(sheet) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant curveIndex = index.data(CurveRole);
        if (curveIndex.isValid())
            if (const planner::DayCurve* curve = sheet_.curve(curveIndex.toInt()))
                paintCurve(painter, QRectF(option.rect).adjusted(2, 2, -2, -2), windowlogic::thumbnail(*curve));
        if (!index.data(BestMoveRole).toBool())
            return;
        painter->save();
        painter->setPen(QPen(colour(windowlogic::BestMoveFrame), 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    static void paintCurve(QPainter* painter, const QRectF& area, const windowlogic::Thumbnail& curve)
    {
        const auto at = [&](const windowlogic::Thumbnail::Point& point) {
            return QPointF(area.left() + area.width() * point.x, area.top() + area.height() * point.y);
        };
        const auto x = [&](double share) { return area.left() + area.width() * share; };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(QRectF(QPointF(x(curve.stableLeft), area.top()), QPointF(x(curve.stableRight), area.bottom())),
                          colour(windowlogic::StableShade));
        painter->setPen(QPen(colour(windowlogic::NowLine), 1));
        painter->drawLine(QPointF(x(curve.now), area.top()), QPointF(x(curve.now), area.bottom()));
        QPainterPath path;
        for (const auto& stroke : curve.strokes) {
            path.moveTo(at(stroke.front()));
            for (std::size_t i = 1; i < stroke.size(); ++i)
                path.lineTo(at(stroke[i]));
        }
        painter->setPen(QPen(colour(windowlogic::CurveLine), 1));
        painter->drawPath(path);
        painter->restore();
    }

    const windowlogic::PlannerSheet& sheet_;
};

// Lowers the priority of the calling worker thread, so that on a machine of two cores the work in
// the background never takes the window's thread's time.
void runBelowTheWindow()
{
#ifdef __linux__
    ::setpriority(PRIO_PROCESS, 0, 10); // on Linux, of the calling thread alone
#endif
}

} // namespace

PlannerPanel::PlannerPanel(Window window, QWidget* parent)
    : QDockWidget(text(windowlogic::PlannerTitle), parent),
      window_(std::move(window)),
      work_({[this](std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); },
             runBelowTheWindow})
{
    setObjectName(QStringLiteral("PlannerPanel"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    summary_ = new QLabel(content);
    summary_->setObjectName(QStringLiteral("PlannerSummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    catchingUp_ = new QLabel(content);
    catchingUp_->setObjectName(QStringLiteral("PlannerCatchingUp"));
    catchingUp_->setFixedHeight(fontMetrics().height());
    // Opaque, so that its new text at every edit repaints the line alone, not every widget behind it.
    catchingUp_->setAutoFillBackground(true);
    layout->addWidget(catchingUp_);

    table_ = new QTableWidget(content);
    table_->setObjectName(QStringLiteral("PlannerWhatIf"));
    table_->setAccessibleName(text(windowlogic::WhatIfTableName));
    table_->setItemDelegate(new PlannerCells(sheet_, table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setDefaultSectionSize(40);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setMinimumWidth(460);
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::cellDoubleClicked, this, &PlannerPanel::applyCell);
    // A lock belongs to its flight, not to the table: it stays until the user lifts it.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == windowlogic::PlannerSheet::LockColumn && item->row() < sheet_.rowCount())
            sheet_.setLocked(item->row(), item->checkState() == Qt::Checked);
    });
    layout->addWidget(table_, 1);

    auto* improveRow = new QHBoxLayout;
    auto* windowLabel = new QLabel(text(windowlogic::ImproveWindowCaption), content);
    windowMinutes_ = new QSpinBox(content);
    windowMinutes_->setObjectName(QStringLiteral("ImproveWindow"));
    windowMinutes_->setRange(1, windowlogic::ImproveLimit);
    windowMinutes_->setValue(windowlogic::ImproveWindowDefault);
    windowMinutes_->setAccessibleName(text(windowlogic::ImproveWindowName));
    windowLabel->setBuddy(windowMinutes_);
    auto* stepLabel = new QLabel(text(windowlogic::ImproveStepCaption), content);
    step_ = new QSpinBox(content);
    step_->setObjectName(QStringLiteral("ImproveStep"));
    step_->setRange(1, windowlogic::ImproveLimit);
    step_->setValue(windowlogic::ImproveStepDefault);
    step_->setAccessibleName(text(windowlogic::ImproveStepName));
    stepLabel->setBuddy(step_);
    improveButton_ = new QPushButton(QStringLiteral("Improve"), content);
    improveButton_->setObjectName(QStringLiteral("Improve"));
    improveButton_->setAutoDefault(true);
    connect(improveButton_, &QPushButton::clicked, this, &PlannerPanel::improve);
    for (QWidget* widget : std::initializer_list<QWidget*>{windowLabel, windowMinutes_, stepLabel, step_, improveButton_})
        improveRow->addWidget(widget);
    improveRow->addStretch();
    layout->addLayout(improveRow);
    improveSummary_ = new QLabel(content);
    improveSummary_->setObjectName(QStringLiteral("ImproveSummary"));
    improveSummary_->setWordWrap(true);
    layout->addWidget(improveSummary_);
    moves_ = new QListWidget(content);
    moves_->setObjectName(QStringLiteral("ImproveMoves"));
    moves_->setAccessibleName(text(windowlogic::ImproveMovesName));
    moves_->setMaximumHeight(90);
    moves_->hide(); // until Improve has moves to show: the table takes the room, on a small screen too
    layout->addWidget(moves_);
    applyButton_ = new QPushButton(QStringLiteral("Apply"), content);
    applyButton_->setAutoDefault(true);
    applyButton_->setEnabled(false);
    connect(applyButton_, &QPushButton::clicked, this, &PlannerPanel::applyImprovement);
    layout->addWidget(applyButton_, 0, Qt::AlignLeft);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PlannerTabs"));
    tabs_->setAccessibleName(text(windowlogic::PlannerTitle));
    tabs_->setAccessibleDescription(text(windowlogic::PlannerTabsDescription));
    tabs_->addTab(content, QString::fromUtf8("&Сдвиги"));
    // The choices scroll rather than crowd their charts when the window is small.
    auto* variantsArea = new AccessibleScrollArea(tabs_);
    variantsArea->setWidgetResizable(true);
    variantsArea->setFrameShape(QFrame::NoFrame);
    variants_ = new VariantsTab(variantsArea);
    variants_->setTimetableFile(window_.timetableFile);
    variantsArea->setWidget(variants_);
    tabs_->addTab(variantsArea, QString::fromUtf8("В&арианты"));
    content->setAccessibleName(text(windowlogic::ShiftsTabName));
    variantsArea->setAccessibleName(text(windowlogic::VariantsTabName));
    variantsArea->setFocusPolicy(Qt::NoFocus);
    // Arriving on a tab by the keyboard, the focus goes to what the tab is for, not its frame.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == tabs_)
            (index == 1 ? static_cast<QWidget*>(variants_->variantsList()) : table_)->setFocus(Qt::TabFocusReason);
    });
    setWidget(tabs_);
}


PlannerPanel::~PlannerPanel() = default;

void PlannerPanel::waitForWork()
{
    do {
        work_.waitForWorkers();
        QCoreApplication::sendPostedEvents(this); // which may start the next computation
    } while (work_.computing() || improving_);
}

void PlannerPanel::fillCell(int row, int column)
{
    const windowlogic::SheetCell shown = sheet_.cell(row, column);
    auto* item = new QTableWidgetItem(text(shown.text));
    if (shown.checkable) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(shown.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!shown.tooltip.empty())
        item->setToolTip(text(shown.tooltip));
    if (!shown.said.empty())
        item->setData(Qt::AccessibleTextRole, text(shown.said));
    if (shown.difference != windowlogic::Difference::None)
        item->setBackground(colour(windowlogic::differenceGround(shown.amount)));
    if (column >= FirstShiftColumn)
        item->setData(BestMoveRole, shown.best);
    if (!shown.description.empty())
        item->setData(Qt::AccessibleDescriptionRole, text(shown.description));
    if (shown.curve)
        item->setData(CurveRole, row);
    table_->setItem(row, column, item);
}

void PlannerPanel::showDayCurves(std::vector<planner::DayCurve> curves)
{
    sheet_.showCurves(std::move(curves));
    for (int r = 0; r < table_->rowCount() && r < sheet_.rowCount(); ++r)
        for (const int column : {StableColumn, CurveColumn})
            fillCell(r, column);
    table_->resizeColumnToContents(StableColumn);
}

void PlannerPanel::refresh()
{
    work_.changed(); // what is still worked out in the background belongs to the timetable before
    sheet_.dropImprovement();
    moves_->clear();
    if (!moves_->isHidden())
        moves_->hide();
    if (improving_) {
        // A search of the timetable before is of no use: it stops now, and says so at once.
        stopSearch();
        improveSummary_->setText(text(windowlogic::ImproveStoppedText));
    } else if (!improveSummary_->text().isEmpty()) {
        improveSummary_->clear(); // an empty label cleared again would still repaint at every edit
    }
    applyButton_->setEnabled(false);
    const pairing::TypedTimetable typed = window_.timetable();
    const auto read = windowlogic::plannerDepartures(typed, window_.decimalSeparator());
    if (const auto* unreadable = std::get_if<std::string>(&read)) {
        shownGeneration_ = work_.generation();
        catchingUp_->clear();
        sheet_.showUnreadable(*unreadable);
        summary_->setText(text(*unreadable));
        table_->setRowCount(0);
        variants_->setEnabled(true);
        variants_->refresh(typed, text(*unreadable));
        return;
    }
    // The table and the variants of the timetable before stay in view, not to be acted on, until
    // those of this one arrive. That is said on a line of its own, and the table is left as it is
    // drawn: greying it, or a summary that changes height, would repaint the whole table and its
    // curves at every keystroke.
    catchingUp_->setText(text(windowlogic::CatchingUpText));
    variants_->setEnabled(false);
    const planner::Departures departures = std::get<planner::Departures>(read);
    work_.compute([this, departures, typed](const windowlogic::BackgroundWork::Job& job) {
        Figures figures{planner::whatIf(departures, windowlogic::PlannerRange, windowlogic::PlannerStep),
                        VariantsTab::compute(departures, typed)};
        job.answer([this, departures, typed, figures = std::move(figures), generation = job.generation()]() mutable {
            shownGeneration_ = generation;
            showFigures(departures, typed, std::move(figures));
        });
        // The day curves, unless the timetable has changed meanwhile.
        if (!job.stale())
            job.answer([this, curves = planner::wholeDay(departures)]() mutable { showDayCurves(std::move(curves)); });
    });
}

void PlannerPanel::showFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed, Figures figures)
{
    catchingUp_->clear();
    sheet_.show(departures, std::move(figures.whatIf), windowlogic::hasRules(typed), table_->currentRow(),
                table_->currentColumn());
    variants_->setEnabled(true);
    variants_->show(departures, typed, figures.variants);
    summary_->setText(text(sheet_.summary()));

    QStringList headers;
    for (int c = 0; c < sheet_.columnCount(); ++c)
        headers << text(sheet_.header(c));
    const QSignalBlocker building(table_); // the locks set here are not the user's ticks
    table_->clear();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(sheet_.rowCount());
    for (int r = 0; r < sheet_.rowCount(); ++r) {
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(text(sheet_.rowLabel(r))));
        for (int c = 0; c < sheet_.columnCount(); ++c)
            if (c != CurveColumn) // drawn once the day curves arrive
                fillCell(r, c);
    }
    for (int column = 0; column < CurveColumn; ++column)
        table_->resizeColumnToContents(column); // the lock and the stable range whole
    table_->setColumnWidth(CurveColumn, 120);
    // A new best move is brought into view, however narrow the panel.
    const auto best = sheet_.bestCell();
    if (best && best != shownBest_)
        bringBestIntoView();
    shownBest_ = best;
    if (const auto current = sheet_.takeKeptCurrent())
        table_->setCurrentCell(current->first, current->second);
}

QTableWidgetItem* PlannerPanel::bestMoveItem() const
{
    const auto best = sheet_.bestCell();
    return best && best->first < table_->rowCount() ? table_->item(best->first, best->second) : nullptr;
}

void PlannerPanel::bringBestIntoView()
{
    // The best move's cell, and as much of the shifts -30..+30 of its row as the table shows
    // beside it.
    QTableWidgetItem* best = bestMoveItem();
    if (!best)
        return;
    for (const std::int32_t shift : {30, -30})
        if (const int column = sheet_.shiftColumn(shift); column >= 0)
            table_->scrollToItem(table_->item(best->row(), column));
    table_->scrollToItem(best);
}

int PlannerPanel::preferredHeight() const
{
    // The table's rows whole for fifteen flights (two rows each), its header and frame, and all
    // the rest of the tab as it would be laid out.
    const int rows = std::max(table_->rowCount(), 2 * pairing::MaxFlights);
    const QHeaderView* rowHeads = table_->verticalHeader();
    const int row = std::max(rowHeads->defaultSectionSize(), rowHeads->minimumSectionSize());
    const int tableWhole = rows * row + table_->horizontalHeader()->sizeHint().height() +
                           2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height();
    const int rest = tabs_->sizeHint().height() - table_->sizeHint().height();
    const int titleBar = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin) +
                         2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth);
    return tableWhole + std::max(rest, 0) + titleBar + tabs_->tabBar()->sizeHint().height() + 2 * fontMetrics().height();
}

int PlannerPanel::preferredWidth() const
{
    const QFontMetrics metrics = table_->fontMetrics();
    const int flights = metrics.horizontalAdvance(QString::fromUtf8("Аккапулько 23:59 (−1) (o)")) + 16;
    const int middleShifts = (2 * 30 / windowlogic::PlannerStep + 1) * table_->horizontalHeader()->defaultSectionSize(); // -30..+30
    return flights + middleShifts + 60; // frames, margins and the scroll bar
}

void PlannerPanel::write(const std::optional<windowlogic::PlannerChange>& change)
{
    // The current cell follows its flight to its place in departure order; the locks follow
    // theirs as the window records the step (and as it is undone and redone).
    if (change)
        window_.apply(change->typed, text(change->step), change->places);
}

void PlannerPanel::applyCell(int row, int column)
{
    if (!catchingUp())
        write(sheet_.move(row, column, window_.timetable(), window_.decimalSeparator()));
}

void PlannerPanel::improve()
{
    if (catchingUp() || !sheet_.hasTable() || improving_)
        return;
    const int window = windowMinutes_->value();
    const int step = std::min(step_->value(), window);
    const std::vector<bool> locked = sheet_.improveLocks();
    improving_ = true;
    const int search = ++search_;
    improveButton_->setEnabled(false);
    improveSummary_->setText(text(windowlogic::SearchingText));
    // In the background, telling how far it has come and stopping when cancelled.
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelSearch_ = cancelled;
    const auto done = std::make_shared<std::atomic<double>>(0.0);
    const planner::Departures departures = *sheet_.departures();
    work_.start([=, this](const windowlogic::BackgroundWork::Job& job) {
        planner::Improvement found = planner::improve(departures, window, step, locked, [=](double share) {
            done->store(share);
            return !cancelled->load();
        });
        job.post([this, generation = job.generation(), cancelled, found = std::move(found)]() mutable {
            showImprovement(generation, cancelled->load(), std::move(found));
        });
    });
    QTimer::singleShot(100, this, [this, search, cancelled, done] {
        if (!improving_ || search != search_)
            return;
        progress_ = new QProgressDialog(text(windowlogic::SearchProgressText), QStringLiteral("Cancel"), 0, 1000, this);
        // Not modal: the window takes every key and close request during the search (Ctrl+Z and
        // closing stop it first), rather than a modal box holding them back.
        progress_->setWindowModality(Qt::NonModal);
        progress_->setMinimumDuration(0);
        progress_->setAccessibleName(text(windowlogic::SearchProgressName));
        connect(progress_, &QProgressDialog::canceled, this, [cancelled] { cancelled->store(true); });
        // The ticks hold their own dialog: the panel lets go of it when the search ends, and a
        // tick already due before it is deleted still finds it.
        auto* ticks = new QTimer(progress_);
        connect(ticks, &QTimer::timeout, progress_,
                [dialog = progress_, done] { dialog->setValue(static_cast<int>(done->load() * 1000)); });
        ticks->start(50);
        progress_->show();
    });
}

void PlannerPanel::stopSearch()
{
    if (improving_ && cancelSearch_)
        cancelSearch_->store(true);
}

void PlannerPanel::showImprovement(int generation, bool cancelled, planner::Improvement found)
{
    improving_ = false;
    improveButton_->setEnabled(true);
    if (progress_) {
        progress_->deleteLater();
        progress_ = nullptr;
    }
    if (generation != work_.generation())
        return; // stopped by a change of the timetable, which said so
    sheet_.showImprovement(std::move(found), cancelled, window_.timetable(), window_.decimalSeparator());
    improveSummary_->setText(text(sheet_.improveSummary()));
    moves_->clear();
    for (const std::string& move : sheet_.improveMoves())
        moves_->addItem(text(move));
    moves_->setVisible(moves_->count() > 0);
    applyButton_->setEnabled(sheet_.canApply());
}

void PlannerPanel::applyImprovement()
{
    write(sheet_.applyImprovement(table_->currentRow(), table_->currentColumn(), window_.timetable(),
                                  window_.decimalSeparator()));
}

void PlannerPanel::copyTable() const
{
    QApplication::clipboard()->setText(text(sheet_.copyText()));
}

bool PlannerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // However the panel is opened or resized, the best move stays in view.
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (event->type() == QEvent::Show)
            shownBest_.reset(); // the table of the timetable as it stands, on its way, brings it again
        QTimer::singleShot(0, this, &PlannerPanel::bringBestIntoView);
    }
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on a cell makes its move, as a double click does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applyCell(table_->currentRow(), table_->currentColumn());
            return true;
        }
        // Copy takes the whole table with its headers, as the result grids do.
        if (key->matches(QKeySequence::Copy)) {
            copyTable();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
