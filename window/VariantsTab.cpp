/*
 * Builds the planner tab's controls and fills them from one shared state, sheet_. refresh() puts a
 * waiting sheet there and show() a computed one; both then refill the lists and curves, redo the
 * texts that depend on Start's totals and emit variantChosen. Choices go out as signals: picking a
 * row retells the chosen variant, and lifting a rule only emits the edited rules. compute()
 * touches no widget or member, so it can run apart from the rest.
 */
#include "VariantsTab.h"

#include "windowlogic/MatrixSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set only on entries that stand for a rule. The entry shown when there are no rules goes without
// it, and liftChosenRule() tells the two apart by that.
constexpr int RuleIndexRole = Qt::UserRole + 1; // the entry's place among the sheet's rules

QString fromDesk(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

VariantsTab::VariantsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VariantsTab"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("VariantsSummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    totalsCompared_ = new QLabel(this);
    totalsCompared_->setObjectName(QStringLiteral("TotalsCompared"));
    totalsCompared_->setWordWrap(true);
    totalsCompared_->hide();
    layout->addWidget(totalsCompared_);

    auto* variantsLabel = new QLabel(fromDesk(windowlogic::VariantsCaption), this);
    variants_ = new QListWidget(this);
    variants_->setObjectName(QStringLiteral("PlannerVariants"));
    variants_->setAccessibleName(fromDesk(windowlogic::VariantsName));
    variantsLabel->setBuddy(variants_);
    // The key press goes to the list that has the focus, so the tab has to watch the list to see
    // it first; eventFilter() does the copying.
    variants_->installEventFilter(this); // Ctrl+C copies the variants
    auto* chosenLabel = new QLabel(fromDesk(windowlogic::ChosenCaption), this);
    chosen_ = new QListWidget(this);
    chosen_->setObjectName(QStringLiteral("ChosenVariant"));
    chosen_->setAccessibleName(fromDesk(windowlogic::ChosenName));
    chosenLabel->setBuddy(chosen_);
    // Runs for the user's choice and for showStartResults(). showSheet() blocks this signal while
    // it refills the list, so its callers do both of these steps themselves.
    connect(variants_, &QListWidget::currentRowChanged, this, [this] {
        showChosen();
        emit variantChosen();
    });
    auto* lists = new QGridLayout;
    lists->addWidget(variantsLabel, 0, 0);
    lists->addWidget(variants_, 1, 0);
    lists->addWidget(chosenLabel, 0, 1);
    lists->addWidget(chosen_, 1, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 3);
    layout->addLayout(lists, 1);

    showPrices_ = new QCheckBox(fromDesk(windowlogic::PricesCaption), this);
    showPrices_->setObjectName(QStringLiteral("PlannerPrices"));
    showPrices_->setToolTip(fromDesk(windowlogic::PricesTip));
    connect(showPrices_, &QCheckBox::toggled, this, [this] { emit pricesToggled(); });
    layout->addWidget(showPrices_);

    auto* rulesLabel = new QLabel(fromDesk(windowlogic::RulesCaption), this);
    rules_ = new QListWidget(this);
    rules_->setObjectName(QStringLiteral("PlannerRules"));
    rules_->setAccessibleName(fromDesk(windowlogic::RulesName));
    // Room for about four lines of text: with a font 16 pixels high the limit is 4 * 16 + 8 = 72
    // pixels, and further rules are reached by scrolling.
    rules_->setMaximumHeight(4 * fontMetrics().height() + 8);
    rules_->installEventFilter(this);
    rulesLabel->setBuddy(rules_);
    clearRules_ = new QPushButton(fromDesk(windowlogic::ClearRulesCaption), this);
    clearRules_->setObjectName(QStringLiteral("ClearRules"));
    clearRules_->setAutoDefault(true);
    connect(clearRules_, &QPushButton::clicked, this, &VariantsTab::liftAllRules);
    layout->addWidget(rulesLabel);
    layout->addWidget(rules_);
    layout->addWidget(clearRules_, 0, Qt::AlignLeft);
    auto* hint = new QLabel(fromDesk(windowlogic::MatrixKeysHint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* charts = new QHBoxLayout;
    crews_ = new RuleCurve(this);
    crews_->setObjectName(QStringLiteral("CrewsPerBaseChart"));
    rest_ = new RuleCurve(this);
    rest_->setObjectName(QStringLiteral("RestSweepChart"));
    // Both charts get the same column of chart and save button; only the chart and the button's
    // accessible name differ.
    for (const auto& [chart, named] : {std::pair{crews_, "Сохранить график экипажей по базам…"},
                                       std::pair{rest_, "Сохранить график минимальной стоянки…"}}) {
        connect(chart, &RuleCurve::saved, this, &VariantsTab::pictureSaved);
        auto* column = new QVBoxLayout;
        column->addWidget(chart, 1);
        auto* save = new QPushButton(QString::fromUtf8("Сохранить график…"), this);
        save->setAccessibleName(QString::fromUtf8(named)); // two buttons of one caption, told apart
        save->setAutoDefault(true);
        connect(save, &QPushButton::clicked, chart, &RuleCurve::saveAs);
        column->addWidget(save, 0, Qt::AlignLeft);
        charts->addLayout(column);
    }
    layout->addLayout(charts, 1);

    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &VariantsTab::showStartResults);
    // Escape works while the focus is on the tab or a widget inside it, and leaves the key alone
    // elsewhere in the window.
    back->setContext(Qt::WidgetWithChildrenShortcut);
}

const planner::RankedPairing* VariantsTab::chosenVariant() const
{
    return windowlogic::variantOf(sheet_, chosenNumber());
}

int VariantsTab::chosenNumber() const
{
    // currentRow() is -1 when no row is current, which counts as Start's results. Row 0 is Start's
    // entry, so row 3 is variant 3 with no shift.
    return std::max(0, variants_->currentRow());
}

void VariantsTab::setTimetableFile(std::function<QString()> timetableFile)
{
    crews_->setTimetableFile(timetableFile);
    rest_->setTimetableFile(timetableFile);
}

void VariantsTab::setStartTotal(std::optional<std::int64_t> total, std::optional<std::int64_t> smallest)
{
    // Equal totals leave the lists as they are, so a repeated call doesn't rebuild chosen_ and
    // lose the place in it.
    if (total == startTotal_ && smallest == smallestStartTotal_)
        return;
    startTotal_ = total;
    smallestStartTotal_ = smallest;
    showChosen();
    compareTotals();
}

void VariantsTab::compareTotals()
{
    // All four values are dereferenced in the call, so each is checked first. With one missing the
    // text is empty and the label is hidden, taking no room in the layout.
    const std::string said = startTotal_ && smallestStartTotal_ && sheet_.free && sheet_.departures
                                 ? windowlogic::totalsCompared(*sheet_.departures, *startTotal_, *smallestStartTotal_, *sheet_.free)
                                 : std::string();
    totalsCompared_->setText(QString::fromStdString(said));
    totalsCompared_->setVisible(!said.empty());
}

void VariantsTab::showChosen()
{
    // Rebuilt whole each time, because the lines depend on the sheet, the chosen row and Start's
    // total, and any of them may have changed.
    chosen_->clear();
    for (const std::string& line : windowlogic::chosenLines(sheet_, chosenNumber(), startTotal_))
        chosen_->addItem(QString::fromStdString(line));
}

bool VariantsTab::pricesShown() const
{
    return showPrices_->isChecked();
}

void VariantsTab::showStartResults()
{
    // With row 0 already current nothing changes, so currentRowChanged isn't emitted and the
    // window isn't told again.
    if (variants_->count() > 0)
        variants_->setCurrentRow(0);
}

VariantsTab::Figures VariantsTab::compute(const planner::Departures& departures, const pairing::TypedTimetable& typed)
{
    return windowlogic::choiceFigures(departures, typed);
}

void VariantsTab::refresh(const pairing::TypedTimetable& typed, const QString& why)
{
    // The sheet is replaced before anything is shown, since showSheet(), showChosen() and
    // compareTotals() all read it.
    sheet_ = windowlogic::waitingSheet(typed, why.toStdString());
    showSheet();
    crews_->setData({});
    rest_->setData({});
    showChosen();
    compareTotals();
    emit variantChosen();
}

// Callers must follow this with showChosen() and variantChosen(): the signal that normally leads
// to them is blocked here, and chosen_ would keep the lines of the previous sheet.
void VariantsTab::showSheet()
{
    const QSignalBlocker quiet(variants_); // a new list starts at Start's results; the window is told once
    summary_->setText(QString::fromStdString(sheet_.summary));
    variants_->clear();
    for (const std::string& entry : sheet_.variantEntries)
        variants_->addItem(QString::fromStdString(entry));
    variants_->setCurrentRow(0);
    rules_->clear();
    // The index is stored with the entry so that lifting finds the rule by its place in
    // sheet_.rules and not by its text.
    for (std::size_t i = 0; i < sheet_.rules.size(); ++i)
        (new QListWidgetItem(QString::fromStdString(sheet_.rules[i].text), rules_))->setData(RuleIndexRole, static_cast<int>(i));
    if (sheet_.rules.empty())
        new QListWidgetItem(fromDesk(windowlogic::NoRulesEntry), rules_);
    clearRules_->setEnabled(!sheet_.rules.empty());
}

void VariantsTab::show(const planner::Departures& departures, const pairing::TypedTimetable& typed, const Figures& figures)
{
    // Set first, as in refresh(). figuresShown comes last, so a listener finds the lists, curves
    // and totals already up to date.
    sheet_ = windowlogic::choicesSheet(departures, typed, figures);
    showSheet();

    crews_->setData(windowlogic::crewsPerBaseCurve(figures.crews));
    rest_->setData(windowlogic::restCurve(figures.rest));
    showChosen();
    compareTotals();
    emit variantChosen();
    emit figuresShown();
}

bool VariantsTab::eventFilter(QObject* watched, QEvent* event)
{
    // The type is checked before the cast, because a filter receives events of every kind.
    // Returning true keeps a handled key from the list itself; every other event goes on to the
    // base class.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == rules_ && key->matches(QKeySequence::Delete)) {
            liftChosenRule();
            return true;
        }
        if (watched == variants_ && key->matches(QKeySequence::Copy)) {
            // Copies the text of the whole sheet, not just the selected row, so the list's own
            // copying of an entry must not run after it.
            QApplication::clipboard()->setText(QString::fromStdString(windowlogic::variantsCopyText(sheet_, "\n")));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VariantsTab::liftChosenRule()
{
    // There is no current item when nothing in the list has been picked, and the entry for no
    // rules carries no index; Delete does nothing in either case.
    const QListWidgetItem* item = rules_->currentItem();
    if (!item || !item->data(RuleIndexRole).isValid())
        return;
    // The list isn't changed here. The rules that remain go out with the signal, and the entry
    // disappears once refresh() or show() is given a timetable without that rule.
    if (const auto lifted = windowlogic::liftedRule(sheet_, item->data(RuleIndexRole).toInt()))
        emit rulesEdited(lifted->pinned, lifted->forbidden, QString::fromStdString(lifted->step));
}

void VariantsTab::liftAllRules()
{
    // Needs nothing from the sheet, as no rule is left whatever was there. The button that leads
    // here is disabled while the sheet has no rules.
    const windowlogic::RuleEdit lifted = windowlogic::allRulesLifted();
    emit rulesEdited(lifted.pinned, lifted.forbidden, QString::fromStdString(lifted.step));
}
