#include "PlannerPanel.h"
#include "AccessibleScrollArea.h"

#include "pairing/ResultDisplay.h"
#include "planner/FlightLabels.h"
#include "windowlogic/WindowTexts.h"

#include <QApplication>
#include <QCheckBox>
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
#include <chrono>

namespace {

constexpr int BestMoveRole = Qt::UserRole + 2;
constexpr int CurveRole = Qt::UserRole + 3; // the row's day curve, by its index

// Frames the best single move, so it shows whatever the cell's colour or highlight, and draws
// each flight's day curve: the total against the shift from -12 to +12 hours, now as a line,
// the stable range shaded, gaps where no pairing without impossible pairs remains.
class PlannerCells : public QStyledItemDelegate {
public:
    PlannerCells(const std::vector<planner::DayCurve>& curves, QObject* parent)
        : QStyledItemDelegate(parent), curves_(curves)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant curveIndex = index.data(CurveRole);
        if (curveIndex.isValid() && curveIndex.toInt() < static_cast<int>(curves_.size()))
            paintCurve(painter, QRectF(option.rect).adjusted(2, 2, -2, -2), curves_[curveIndex.toUInt()]);
        if (!index.data(BestMoveRole).toBool())
            return;
        painter->save();
        painter->setPen(QPen(QColor(0x10, 0x50, 0x10), 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    static void paintCurve(QPainter* painter, const QRectF& area, const planner::DayCurve& curve)
    {
        std::int64_t least = 0;
        std::int64_t most = 0;
        bool any = false;
        for (const auto& total : curve.totals)
            if (total) {
                least = any ? std::min(least, *total) : *total;
                most = any ? std::max(most, *total) : *total;
                any = true;
            }
        const auto x = [&](int shift) { return area.left() + area.width() * (shift + 720) / 1440.0; };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(QRectF(QPointF(x(curve.stableLow), area.top()), QPointF(x(curve.stableHigh), area.bottom())),
                          QColor(0xCF, 0xE2, 0xF3));
        painter->setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        painter->drawLine(QPointF(x(0), area.top()), QPointF(x(0), area.bottom()));
        if (any) {
            const double span = std::max<std::int64_t>(most - least, 1);
            QPainterPath path;
            bool drawing = false;
            for (int i = 0; i < static_cast<int>(curve.totals.size()); ++i) {
                const auto& total = curve.totals[static_cast<std::size_t>(i)];
                if (!total) {
                    drawing = false;
                    continue;
                }
                const QPointF point(x(i - 720), area.bottom() - area.height() * (*total - least) / span);
                drawing ? path.lineTo(point) : path.moveTo(point);
                drawing = true;
            }
            painter->setPen(QPen(QColor(0x1F, 0x6F, 0xB4), 1));
            painter->drawPath(path);
        }
        painter->restore();
    }

    const std::vector<planner::DayCurve>& curves_;
};

// Lowers the priority of the calling worker thread, so that on a machine of two cores the work in
// the background never takes the window's thread's time.
void runBelowTheWindow()
{
#ifdef __linux__
    ::setpriority(PRIO_PROCESS, 0, 10); // on Linux, of the calling thread alone
#endif
}

// Whether the timetable holds pinned or forbidden pairs, which the what-if table and Improve
// leave out.
bool hasRules(const pairing::TypedTimetable& typed)
{
    return !typed.pinnedPairs.empty() || !typed.forbiddenPairs.empty();
}

// Saving green, extra waiting red, stronger the larger the difference.
QColor differenceColour(std::int64_t difference)
{
    const int strength = static_cast<int>(std::min<std::int64_t>(std::abs(difference), 120) * 120 / 120);
    return difference < 0 ? QColor(255 - strength, 255, 255 - strength) : QColor(255, 255 - strength, 255 - strength);
}

} // namespace

PlannerPanel::PlannerPanel(Window window, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Планировщик"), parent), window_(std::move(window))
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
    table_->setAccessibleName(QString::fromUtf8("Ожидание при сдвиге одного рейса, разница с нынешним, мин"));
    table_->setItemDelegate(new PlannerCells(curves_, table_));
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
        if (item->column() == 0 && whatIf_ && item->row() < static_cast<int>(whatIf_->rows.size())) {
            const planner::Flight& flight = whatIf_->rows[static_cast<std::size_t>(item->row())].flight;
            locks_.setLocked(flight.direction, flight.column, item->checkState() == Qt::Checked);
        }
    });
    layout->addWidget(table_, 1);

    auto* improveRow = new QHBoxLayout;
    auto* windowLabel = new QLabel(QString::fromUtf8("Окно, мин:"), content);
    windowMinutes_ = new QSpinBox(content);
    windowMinutes_->setObjectName(QStringLiteral("ImproveWindow"));
    windowMinutes_->setRange(1, 720);
    windowMinutes_->setValue(30);
    windowMinutes_->setAccessibleName(QString::fromUtf8("Окно сдвига, мин"));
    windowLabel->setBuddy(windowMinutes_);
    auto* stepLabel = new QLabel(QString::fromUtf8("Шаг, мин:"), content);
    step_ = new QSpinBox(content);
    step_->setObjectName(QStringLiteral("ImproveStep"));
    step_->setRange(1, 720);
    step_->setValue(Step);
    step_->setAccessibleName(QString::fromUtf8("Шаг сдвига, мин"));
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
    moves_->setAccessibleName(QString::fromUtf8("Предлагаемые сдвиги"));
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
    tabs_->setAccessibleName(QString::fromUtf8("Планировщик"));
    tabs_->setAccessibleDescription(QString::fromUtf8("Вкладки «Сдвиги» и «Варианты»; Ctrl+Tab — следующая"));
    tabs_->addTab(content, QString::fromUtf8("&Сдвиги"));
    // The choices scroll rather than crowd their charts when the window is small.
    auto* variantsArea = new AccessibleScrollArea(tabs_);
    variantsArea->setWidgetResizable(true);
    variantsArea->setFrameShape(QFrame::NoFrame);
    variants_ = new VariantsTab(variantsArea);
    variants_->setTimetableFile(window_.timetableFile);
    variantsArea->setWidget(variants_);
    tabs_->addTab(variantsArea, QString::fromUtf8("В&арианты"));
    content->setAccessibleName(QString::fromUtf8("Сдвиги"));
    variantsArea->setAccessibleName(QString::fromUtf8("Варианты"));
    variantsArea->setFocusPolicy(Qt::NoFocus);
    // Arriving on a tab by the keyboard, the focus goes to what the tab is for, not its frame.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == tabs_)
            (index == 1 ? static_cast<QWidget*>(variants_->variantsList()) : table_)->setFocus(Qt::TabFocusReason);
    });
    setWidget(tabs_);
}

QString PlannerPanel::flightCaption(const planner::Flight& flight) const
{
    return QString::fromStdString(planner::flightLabel(*departures_, flight));
}

PlannerPanel::~PlannerPanel()
{
    for (std::future<void>& work : working_)
        work.wait(); // none may call back into a panel that is gone
}

void PlannerPanel::waitForWork()
{
    do {
        for (std::future<void>& work : working_)
            work.wait();
        QCoreApplication::sendPostedEvents(this); // which may start the next computation
    } while (figuresRunning_ || improving_);
}

void PlannerPanel::showDayCurves(int generation, std::vector<planner::DayCurve> curves)
{
    if (generation != generation_)
        return; // of a timetable since changed
    curves_ = std::move(curves);
    const int column = CurveColumn;
    for (int r = 0; r < table_->rowCount() && r < static_cast<int>(curves_.size()); ++r) {
        const planner::DayCurve& curve = curves_[static_cast<std::size_t>(r)];
        // One stable range a flight, the whole day's; "↔" marks one reaching past the table.
        const bool wider = curve.stableLow < -Range || curve.stableHigh > Range;
        auto* stable = new QTableWidgetItem(QStringLiteral("%1..%2%3").arg(curve.stableLow).arg(curve.stableHigh)
                                                .arg(wider ? QString::fromUtf8(" ↔") : QString()));
        const QString stableSaid = QString::fromUtf8("устойчив от %1 до %2 мин%3")
                                       .arg(curve.stableLow)
                                       .arg(curve.stableHigh)
                                       .arg(wider ? QString::fromUtf8(", шире таблицы (±%1 мин)").arg(Range) : QString());
        stable->setToolTip(stableSaid);
        stable->setData(Qt::AccessibleTextRole, stableSaid);
        table_->setItem(r, StableColumn, stable);
        auto* cell = new QTableWidgetItem;
        cell->setData(CurveRole, r);
        std::optional<std::int64_t> least;
        int at = 0;
        for (int i = 0; i < static_cast<int>(curve.totals.size()); ++i)
            if (const auto& total = curve.totals[static_cast<std::size_t>(i)]; total && (!least || *total < *least)) {
                least = total;
                at = i - 720;
            }
        const QString said = least ? QString::fromUtf8("за сутки: наименьшее ожидание %1 мин при сдвиге %2 мин; устойчив %3..%4")
                                         .arg(*least).arg(at).arg(curve.stableLow).arg(curve.stableHigh)
                                   : QString::fromUtf8("за сутки: нет пар без невозможных смен");
        cell->setData(Qt::AccessibleTextRole, said);
        cell->setToolTip(said);
        table_->setItem(r, column, cell);
    }
    table_->resizeColumnToContents(StableColumn);
}

void PlannerPanel::refresh()
{
    ++generation_; // what is still worked out in the background belongs to the timetable before
    latestGeneration_->store(generation_);
    working_.erase(std::remove_if(working_.begin(), working_.end(),
                                  [](const std::future<void>& work) {
                                      return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                  }),
                   working_.end());
    improvement_.reset();
    moves_->clear();
    if (!moves_->isHidden())
        moves_->hide();
    if (improving_) {
        // A search of the timetable before is of no use: it stops now, and says so at once.
        stopSearch();
        improveSummary_->setText(QString::fromUtf8(windowlogic::ImproveStoppedText));
    } else if (!improveSummary_->text().isEmpty()) {
        improveSummary_->clear(); // an empty label cleared again would still repaint at every edit
    }
    applyButton_->setEnabled(false);
    const pairing::TypedTimetable typed = window_.timetable();
    const std::string separator = window_.decimalSeparator();
    const std::optional<std::int32_t> count = pairing::StrToInt(typed.count);
    QString unreadable;
    std::optional<planner::Departures> departures;
    if (!count || *count < pairing::MinFlights || *count > pairing::MaxFlights) {
        unreadable = QString::fromUtf8("Количество рейсов не задано");
    } else {
        const auto read = planner::readDepartures(typed, *count, separator);
        if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&read)) {
            const std::string& cell = invalid->timetable == pairing::Direction::MexicoAcapulco ? typed.ma[invalid->col]
                                                                                              : typed.am[invalid->col];
            unreadable = QString::fromUtf8("Расписание не читается: ") +
                         QString::fromStdString(pairing::refusalText(*invalid, cell, separator));
        } else {
            departures = std::get<planner::Departures>(read);
        }
    }
    if (!departures) {
        shownGeneration_ = generation_;
        catchingUp_->clear();
        curves_.clear();
        departures_.reset();
        whatIf_.reset();
        summary_->setText(unreadable);
        table_->setRowCount(0);
        variants_->setEnabled(true);
        variants_->refresh(typed, unreadable);
        return;
    }
    // The table and the variants of the timetable before stay in view, not to be acted on, until
    // those of this one arrive. That is said on a line of its own, and the table is left as it is
    // drawn: greying it, or a summary that changes height, would repaint the whole table and its
    // curves at every keystroke.
    catchingUp_->setText(QString::fromUtf8("Пересчёт: таблица ниже — прежнего расписания…"));
    variants_->setEnabled(false);
    latest_ = Latest{generation_, typed, *departures};
    workOutLatest();
}

void PlannerPanel::workOutLatest()
{
    // One computation at a time: edits that come faster than it coalesce into the latest.
    if (figuresRunning_ || !latest_)
        return;
    figuresRunning_ = true;
    const Latest latest = std::move(*latest_);
    latest_.reset();
    const auto latestGeneration = latestGeneration_;
    working_.push_back(std::async(std::launch::async, [this, latest, latestGeneration] {
        runBelowTheWindow();
        Figures figures{planner::whatIf(latest.departures, Range, Step), VariantsTab::compute(latest.departures, latest.typed)};
        QMetaObject::invokeMethod(
            this, [this, latest, figures = std::move(figures)] { showFigures(latest, figures); }, Qt::QueuedConnection);
        // The day curves, unless the timetable has changed meanwhile.
        if (latestGeneration->load() == latest.generation) {
            std::vector<planner::DayCurve> curves = planner::wholeDay(latest.departures);
            QMetaObject::invokeMethod(
                this,
                [this, generation = latest.generation, curves = std::move(curves)]() mutable {
                    showDayCurves(generation, std::move(curves));
                },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                figuresRunning_ = false;
                workOutLatest();
            },
            Qt::QueuedConnection);
    }));
}

void PlannerPanel::showFigures(const Latest& latest, const Figures& figures)
{
    if (latest.generation != generation_)
        return; // of a timetable since changed; its successor is on its way
    shownGeneration_ = latest.generation;
    catchingUp_->clear();
    // The current cell stays on its flight and shift across the new table.
    const int currentRow = table_->currentRow();
    if (!keepCurrent_ && whatIf_ && currentRow >= 0 && currentRow < static_cast<int>(whatIf_->rows.size()))
        keepCurrent_ = std::pair{whatIf_->rows[static_cast<std::size_t>(currentRow)].flight, table_->currentColumn()};
    curves_.clear();
    departures_ = latest.departures;
    whatIf_ = figures.whatIf;
    variants_->setEnabled(true);
    variants_->show(latest.departures, latest.typed, figures.variants);
    const pairing::TypedTimetable& typed = latest.typed;
    const planner::WhatIf& table = *whatIf_;
    QString summary = table.total ? QString::fromUtf8("Суммарное ожидание сейчас: %1 мин.").arg(*table.total)
                                  : QString::fromUtf8("Нет пар без невозможных смен.");
    if (!planner::inDepartureOrder(*departures_))
        summary += QString::fromUtf8(" Расписание не по порядку вылета: планировщик берёт его упорядоченным.");
    if (table.best)
        summary += QString::fromUtf8(" Лучший одиночный сдвиг обведён.");
    if (hasRules(typed))
        summary += QString::fromUtf8(" Сдвиги и Improve — правила не учитываются: закреплённые и запрещённые пары "
                                     "действуют только в «Вариантах».");
    summary_->setText(summary);

    QStringList headers{QString::fromUtf8("Закр."), QString::fromUtf8("Устойчив"), QString::fromUtf8("Сутки, ±12 ч")};
    for (const std::int32_t shift : table.shifts)
        headers << (shift > 0 ? QStringLiteral("+%1").arg(shift) : QString::number(shift));
    const QSignalBlocker building(table_); // the locks set here are not the user's ticks
    table_->clear();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        const planner::WhatIf::Row& row = table.rows[static_cast<std::size_t>(r)];
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(flightCaption(row.flight)));
        auto* lock = new QTableWidgetItem;
        lock->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        lock->setCheckState(locks_.locked(row.flight.direction, row.flight.column) ? Qt::Checked : Qt::Unchecked);
        lock->setData(Qt::AccessibleTextRole, QString::fromUtf8("закрепить рейс %1").arg(flightCaption(row.flight)));
        table_->setItem(r, 0, lock);
        // The stable range is the whole day's, which arrives with the day curves.
        auto* stable = new QTableWidgetItem(QString::fromUtf8("…"));
        stable->setToolTip(QString::fromUtf8("устойчивость за сутки ещё считается"));
        table_->setItem(r, StableColumn, stable);
        for (std::size_t i = 0; i < table.shifts.size(); ++i) {
            auto* cell = new QTableWidgetItem;
            const auto& total = row.totals[i];
            if (total && table.total) {
                const std::int64_t difference = *total - *table.total;
                cell->setText(difference > 0 ? QStringLiteral("+%1").arg(difference) : QString::number(difference));
                cell->setBackground(differenceColour(difference));
                // A screen reader hears the tooltip's sentence, not the difference alone.
                const QString said = QString::fromUtf8("%1, сдвиг %2: ожидание %3 мин (%4)")
                                         .arg(flightCaption(row.flight),
                                              QString::fromStdString(planner::shiftText(table.shifts[i])))
                                         .arg(*total)
                                         .arg(cell->text());
                cell->setToolTip(said);
                cell->setData(Qt::AccessibleTextRole, said);
            } else if (total) {
                cell->setText(QString::number(*total));
            }
            const bool best = table.best && table.best->flight == row.flight && table.best->shift == table.shifts[i];
            cell->setData(BestMoveRole, best);
            if (best)
                cell->setData(Qt::AccessibleDescriptionRole, QString::fromUtf8("лучший одиночный сдвиг"));
            table_->setItem(r, FirstShiftColumn + static_cast<int>(i), cell);
        }
    }
    for (int column = 0; column < CurveColumn; ++column)
        table_->resizeColumnToContents(column); // the lock and the stable range whole
    table_->setColumnWidth(CurveColumn, 120);
    // A new best move is brought into view, however narrow the panel.
    if (table.best && (!shownBest_ || shownBest_->flight != table.best->flight || shownBest_->shift != table.best->shift))
        bringBestIntoView();
    shownBest_ = table.best;
    if (keepCurrent_) {
        for (int r = 0; r < static_cast<int>(table.rows.size()); ++r)
            if (table.rows[static_cast<std::size_t>(r)].flight == keepCurrent_->first)
                table_->setCurrentCell(r, std::clamp(keepCurrent_->second, 0, table_->columnCount() - 1));
        keepCurrent_.reset();
    }
}

QTableWidgetItem* PlannerPanel::bestMoveItem() const
{
    if (!whatIf_ || !whatIf_->best)
        return nullptr;
    for (int r = 0; r < static_cast<int>(whatIf_->rows.size()) && r < table_->rowCount(); ++r)
        if (whatIf_->rows[static_cast<std::size_t>(r)].flight == whatIf_->best->flight)
            for (std::size_t i = 0; i < whatIf_->shifts.size(); ++i)
                if (whatIf_->shifts[i] == whatIf_->best->shift)
                    return table_->item(r, FirstShiftColumn + static_cast<int>(i));
    return nullptr;
}

void PlannerPanel::bringBestIntoView()
{
    // The best move's cell, and as much of the shifts -30..+30 of its row as the table shows
    // beside it.
    QTableWidgetItem* best = bestMoveItem();
    if (!best)
        return;
    for (const std::int32_t shift : {30, -30})
        for (std::size_t i = 0; i < whatIf_->shifts.size(); ++i)
            if (whatIf_->shifts[i] == shift)
                table_->scrollToItem(table_->item(best->row(), FirstShiftColumn + static_cast<int>(i)));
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
    const int middleShifts = (2 * 30 / Step + 1) * table_->horizontalHeader()->defaultSectionSize(); // -30..+30
    return flights + middleShifts + 60; // frames, margins and the scroll bar
}

pairing::TypedTimetable PlannerPanel::typedFor(const planner::Departures& departures) const
{
    return planner::writtenInDepartureOrder(departures, window_.timetable(), window_.decimalSeparator());
}

void PlannerPanel::write(const planner::Departures& departures, const QString& what)
{
    // The current cell follows its flight to its place in departure order; the locks follow
    // theirs as the window records the step (and as it is undone and redone).
    const planner::Places places = planner::placesInDepartureOrder(departures);
    windowlogic::ColumnPlaces moved = windowlogic::ColumnPlaces::unchanged();
    for (int c = 0; c < departures.count; ++c) {
        moved.ma[static_cast<std::size_t>(c)] = places.ma[static_cast<std::size_t>(c)];
        moved.am[static_cast<std::size_t>(c)] = places.am[static_cast<std::size_t>(c)];
    }
    const int row = table_->currentRow();
    if (whatIf_ && row >= 0 && row < static_cast<int>(whatIf_->rows.size())) {
        planner::Flight flight = whatIf_->rows[static_cast<std::size_t>(row)].flight;
        flight.column = (flight.direction == pairing::Direction::MexicoAcapulco ? places.ma : places.am)[flight.column];
        keepCurrent_ = std::pair{flight, table_->currentColumn()};
    }
    window_.apply(typedFor(departures), what, moved);
}

void PlannerPanel::applyCell(int row, int column)
{
    if (catchingUp() || !departures_ || !whatIf_ || row < 0 || row >= static_cast<int>(whatIf_->rows.size()) ||
        column < FirstShiftColumn || column >= FirstShiftColumn + static_cast<int>(whatIf_->shifts.size()))
        return;
    const planner::Flight flight = whatIf_->rows[static_cast<std::size_t>(row)].flight;
    const std::int32_t shift = whatIf_->shifts[static_cast<std::size_t>(column - FirstShiftColumn)];
    if (shift != 0)
        write(planner::moved(*departures_, flight, shift), QString::fromUtf8("Сдвиг рейса"));
}

void PlannerPanel::improve()
{
    if (catchingUp() || !departures_ || !whatIf_ || improving_)
        return;
    const int window = windowMinutes_->value();
    const int step = std::min(step_->value(), window);
    std::vector<bool> locked; // in the planner's order: Mexico City flights first
    for (const auto direction : {pairing::Direction::MexicoAcapulco, pairing::Direction::AcapulcoMexico})
        for (int column = 0; column < departures_->count; ++column)
            locked.push_back(locks_.locked(direction, column));
    improving_ = true;
    const int search = ++search_;
    improveButton_->setEnabled(false);
    improveSummary_->setText(QString::fromUtf8("Поиск…"));
    // In the background, telling how far it has come and stopping when cancelled.
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelSearch_ = cancelled;
    const auto done = std::make_shared<std::atomic<double>>(0.0);
    const int generation = generation_;
    const planner::Departures departures = *departures_;
    working_.push_back(std::async(std::launch::async, [=, this] {
        runBelowTheWindow();
        planner::Improvement found = planner::improve(departures, window, step, locked, [=](double share) {
            done->store(share);
            return !cancelled->load();
        });
        QMetaObject::invokeMethod(
            this,
            [this, generation, cancelled, found = std::move(found)]() mutable {
                showImprovement(generation, cancelled->load(), std::move(found));
            },
            Qt::QueuedConnection);
    }));
    QTimer::singleShot(100, this, [this, search, cancelled, done] {
        if (!improving_ || search != search_)
            return;
        progress_ = new QProgressDialog(QString::fromUtf8("Поиск лучшего расписания…"), QStringLiteral("Cancel"), 0, 1000, this);
        // Not modal: the window takes every key and close request during the search (Ctrl+Z and
        // closing stop it first), rather than a modal box holding them back.
        progress_->setWindowModality(Qt::NonModal);
        progress_->setMinimumDuration(0);
        progress_->setAccessibleName(QString::fromUtf8("Ход поиска лучшего расписания"));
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
    if (generation != generation_)
        return; // stopped by a change of the timetable, which said so
    improvement_ = std::move(found);
    const auto text = [](const std::optional<std::int64_t>& total) {
        return total ? QString::number(*total) : QString::fromUtf8("—");
    };
    const QString verdict = cancelled && !improvement_->proven ? QString::fromUtf8("поиск прерван, лучшее из найденного")
                            : improvement_->proven          ? QString::fromUtf8("лучшее доказано")
                                                            : QString::fromUtf8("лучшее из найденного, не доказано");
    // What Start shows for the new timetable: the first-row shortcut can show more.
    QString shown;
    if (!improvement_->moves.empty()) {
        const pairing::TypedTimetable typed = typedFor(improvement_->timetable);
        pairing::RunState state;
        const auto outcome = pairing::computeRun(state, improvement_->timetable.count, typed.ma, typed.am,
                                                 window_.decimalSeparator());
        if (std::holds_alternative<pairing::RunSummary>(outcome)) {
            shown = QString::fromUtf8(". Start покажет: ") + QString::fromStdString(pairing::totalLine(state.BestTotal));
            if (improvement_->after && state.BestTotal != *improvement_->after)
                shown += QString::fromUtf8(" — больше найденного: Start берёт диагональ по правилу первой строки");
        }
    }
    improveSummary_->setText(QString::fromUtf8("До: %1 мин, после: %2 мин — %3")
                                 .arg(text(improvement_->before), text(improvement_->after), verdict) +
                             shown +
                             (hasRules(window_.timetable()) ? QString::fromUtf8(" (правила не учитываются)") : QString()));
    moves_->clear();
    for (const planner::Improvement::Move& move : improvement_->moves)
        moves_->addItem(QString::fromUtf8("%1 → %2 (%3)")
                            .arg(flightCaption(move.flight), QString::fromStdString(planner::clockWithDay(move.to)),
                                 QString::fromStdString(planner::shiftText(move.to - move.from))));
    moves_->setVisible(moves_->count() > 0);
    applyButton_->setEnabled(!improvement_->moves.empty());
}

void PlannerPanel::applyImprovement()
{
    if (improvement_ && !improvement_->moves.empty())
        write(improvement_->timetable, QString::fromUtf8("Улучшение расписания"));
}

bool PlannerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // However the panel is opened or resized, the best move stays in view.
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (event->type() == QEvent::Show)
            shownBest_.reset(); // the table of the timetable as it stands, on its way, brings it again
        QTimer::singleShot(0, this, &PlannerPanel::bringBestIntoView);
    }
    // Enter on a cell makes its move, as a double click does.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyCell(table_->currentRow(), table_->currentColumn());
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
