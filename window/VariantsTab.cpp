#include "VariantsTab.h"

#include "planner/FlightLabels.h"
#include "windowlogic/MatrixSheet.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

constexpr int RuleKindRole = Qt::UserRole + 1; // 0 pinned, 1 forbidden
constexpr int RuleNameRole = Qt::UserRole + 2;

} // namespace

QString VariantsTab::pairText(const planner::Pair& pair) const
{
    return QString::fromStdString(departures_ ? planner::pairLabel(*departures_, pair) : planner::pairName(pair));
}

QString VariantsTab::conflictText(const planner::RuleConflict& conflict) const
{
    using planner::RuleConflict;
    switch (conflict.kind) {
    case RuleConflict::PinnedAndForbidden:
        return QString::fromUtf8("пара %1 и закреплена, и запрещена").arg(pairText(conflict.pairs[0]));
    case RuleConflict::TwoPinsOnFlight:
        return QString::fromUtf8("пары %1 и %2 обе закрепляют рейс %3")
            .arg(pairText(conflict.pairs[0]), pairText(conflict.pairs[1]),
                 QString::fromStdString(departures_ ? planner::flightLabel(*departures_, conflict.flight)
                                                    : planner::flightName(conflict.flight)));
    case RuleConflict::PinOnUnflyablePair:
        return QString::fromUtf8("закреплённая пара %1 не составляет смену: ни в одном городе ожидание не достигает 240 мин")
            .arg(pairText(conflict.pairs[0]));
    case RuleConflict::NoPairingLeft:
        break;
    }
    return QString::fromUtf8("ни одно сочетание пар без невозможных смен не соблюдает все правила");
}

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

    auto* variantsLabel = new QLabel(QString::fromUtf8("&Лучшие сочетания пар:"), this);
    variants_ = new QListWidget(this);
    variants_->setObjectName(QStringLiteral("PlannerVariants"));
    variants_->setAccessibleName(QString::fromUtf8("Лучшие сочетания пар"));
    variantsLabel->setBuddy(variants_);
    auto* chosenLabel = new QLabel(QString::fromUtf8("Со&став выбранного:"), this);
    chosen_ = new QListWidget(this);
    chosen_->setObjectName(QStringLiteral("ChosenVariant"));
    chosen_->setAccessibleName(QString::fromUtf8("Состав выбранного сочетания"));
    chosenLabel->setBuddy(chosen_);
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

    showPrices_ = new QCheckBox(QString::fromUtf8("&Цена пар на матрице"), this);
    showPrices_->setObjectName(QStringLiteral("PlannerPrices"));
    showPrices_->setToolTip(QString::fromUtf8("Сколько минут добавит закрепление каждой пары; 0 — пара есть в одном из "
                                              "лучших сочетаний, «—» — ни одного сочетания с ней"));
    connect(showPrices_, &QCheckBox::toggled, this, [this] { emit pricesToggled(); });
    layout->addWidget(showPrices_);

    auto* rulesLabel = new QLabel(QString::fromUtf8("&Правила (Delete — снять выбранное):"), this);
    rules_ = new QListWidget(this);
    rules_->setObjectName(QStringLiteral("PlannerRules"));
    rules_->setAccessibleName(QString::fromUtf8("Закреплённые и запрещённые пары"));
    rules_->setMaximumHeight(4 * fontMetrics().height() + 8);
    rules_->installEventFilter(this);
    rulesLabel->setBuddy(rules_);
    clearRules_ = new QPushButton(QString::fromUtf8("Снять &все правила"), this);
    clearRules_->setObjectName(QStringLiteral("ClearRules"));
    clearRules_->setAutoDefault(true);
    connect(clearRules_, &QPushButton::clicked, this, &VariantsTab::liftAllRules);
    layout->addWidget(rulesLabel);
    layout->addWidget(rules_);
    layout->addWidget(clearRules_, 0, Qt::AlignLeft);
    auto* hint = new QLabel(QString::fromUtf8("На матрице: Ctrl+K — закрепить пару, Ctrl+Shift+K — запретить; "
                                              "Escape — снова результаты Start."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* charts = new QHBoxLayout;
    crews_ = new RuleCurve(this);
    crews_->setObjectName(QStringLiteral("CrewsPerBaseChart"));
    rest_ = new RuleCurve(this);
    rest_->setObjectName(QStringLiteral("RestSweepChart"));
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
    back->setContext(Qt::WidgetWithChildrenShortcut);
}

const planner::RankedPairing* VariantsTab::chosenVariant() const
{
    const int number = chosenNumber();
    return number > 0 && number <= static_cast<int>(ranked_.size()) ? &ranked_[static_cast<std::size_t>(number - 1)] : nullptr;
}

int VariantsTab::chosenNumber() const
{
    return std::max(0, variants_->currentRow());
}

void VariantsTab::setTimetableFile(std::function<QString()> timetableFile)
{
    // "рейсы.mexico" proposes "рейсы-экипажи.png" beside it; an unsaved timetable "расписание-экипажи.png".
    for (const auto& [chart, curve] : {std::pair{crews_, "экипажи"}, std::pair{rest_, "стоянка"}})
        chart->setProposedPath([timetableFile, curve = QString::fromUtf8(curve)] {
            const QString file = timetableFile();
            if (file.isEmpty())
                return QString::fromUtf8("расписание-") + curve + QStringLiteral(".png");
            const QFileInfo info(file);
            return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + curve + QStringLiteral(".png"));
        });
}

void VariantsTab::setStartTotal(std::optional<std::int64_t> total, std::optional<std::int64_t> smallest)
{
    if (total == startTotal_ && smallest == smallestStartTotal_)
        return;
    startTotal_ = total;
    smallestStartTotal_ = smallest;
    showChosen();
    compareTotals();
}

void VariantsTab::compareTotals()
{
    const std::string said = startTotal_ && smallestStartTotal_ && free_ && departures_
                                 ? windowlogic::totalsCompared(*departures_, *startTotal_, *smallestStartTotal_, *free_)
                                 : std::string();
    totalsCompared_->setText(QString::fromStdString(said));
    totalsCompared_->setVisible(!said.empty());
}

void VariantsTab::showChosen()
{
    chosen_->clear();
    const planner::RankedPairing* variant = chosenVariant();
    if (!variant || !departures_) {
        chosen_->addItem(startTotal_ ? QString::fromUtf8("Результаты Start: %1 мин — пары в таблице пар").arg(*startTotal_)
                                     : QString::fromUtf8("Результаты Start: нажмите Start"));
        return;
    }
    QString total = QString::fromUtf8("Вариант %1: %2 мин").arg(chosenNumber()).arg(variant->total);
    if (startTotal_) {
        const std::int64_t more = variant->total - *startTotal_;
        total += more == 0  ? QString::fromUtf8(", как у Start")
                 : more > 0 ? QString::fromUtf8(", на %1 мин больше, чем у Start (%2 мин)").arg(more).arg(*startTotal_)
                            : QString::fromUtf8(", на %1 мин меньше, чем у Start (%2 мин)").arg(-more).arg(*startTotal_);
    } else {
        total += QString::fromUtf8("; результатов Start для этого расписания нет");
    }
    chosen_->addItem(total);
    for (const planner::Crew& crew : planner::crewsOf(*departures_, *variant))
        chosen_->addItem(QString::fromStdString(planner::crewText(*departures_, crew)));
}

bool VariantsTab::pricesShown() const
{
    return showPrices_->isChecked();
}

void VariantsTab::showStartResults()
{
    if (variants_->count() > 0)
        variants_->setCurrentRow(0);
}

VariantsTab::Figures VariantsTab::compute(const planner::Departures& departures, const pairing::TypedTimetable& typed)
{
    const planner::TypedRules rules = planner::typedRules(typed, departures.count);
    Figures figures{planner::alternatives(departures, rules.rules, Shown), std::nullopt, planner::crewsPerBase(departures),
                    planner::restSweep(departures)};
    if (std::holds_alternative<planner::Alternatives>(figures.alternatives))
        if (auto prices = planner::pairPrices(departures, rules.rules); std::holds_alternative<planner::PairPrices>(prices))
            figures.prices = std::get<planner::PairPrices>(prices);
    return figures;
}

void VariantsTab::refresh(const pairing::TypedTimetable& typed, const QString& why)
{
    const QSignalBlocker quiet(variants_); // a new list starts at Start's results; the window is told once
    ranked_.clear();
    prices_.reset();
    free_.reset();
    conflict_.clear();
    departures_.reset();
    pinned_ = typed.pinnedPairs;
    forbidden_ = typed.forbiddenPairs;
    showRules(typed, std::nullopt);
    variants_->clear();
    variants_->addItem(QString::fromUtf8("Результаты Start"));
    variants_->setCurrentRow(0);
    summary_->setText(why);
    crews_->setData({});
    rest_->setData({});
    showChosen();
    compareTotals();
    emit variantChosen();
}

void VariantsTab::showRules(const pairing::TypedTimetable& typed, const std::optional<planner::Departures>& departures)
{
    const planner::TypedRules rules = departures ? planner::typedRules(typed, departures->count) : planner::TypedRules{};
    rules_->clear();
    for (const auto& [names, kind, caption] : {std::tuple{&pinned_, 0, "Закреплена"}, std::tuple{&forbidden_, 1, "Запрещена"}}) {
        for (const std::string& name : *names) {
            QString text = QString::fromUtf8(caption) + QLatin1Char(' ') +
                           QString::fromStdString(departures ? planner::storedPairLabel(*departures, name) : name);
            if (std::find(rules.outside.begin(), rules.outside.end(), name) != rules.outside.end())
                text += QString::fromUtf8(" — не действует: такого рейса нет в расписании");
            auto* item = new QListWidgetItem(text, rules_);
            item->setData(RuleKindRole, kind);
            item->setData(RuleNameRole, QString::fromStdString(name));
        }
    }
    if (rules_->count() == 0)
        new QListWidgetItem(QString::fromUtf8("нет правил"), rules_);
    clearRules_->setEnabled(!pinned_.empty() || !forbidden_.empty());
}

void VariantsTab::show(const planner::Departures& departures, const pairing::TypedTimetable& typed, const Figures& figures)
{
    const QSignalBlocker quiet(variants_);
    departures_ = departures;
    pinned_ = typed.pinnedPairs;
    forbidden_ = typed.forbiddenPairs;
    showRules(typed, departures);
    const bool ruled = !planner::typedRules(typed, departures.count).rules.empty();
    variants_->clear();
    variants_->addItem(QString::fromUtf8("Результаты Start"));
    variants_->setCurrentRow(0);
    ranked_.clear();
    free_.reset();
    conflict_.clear();
    prices_ = figures.prices;
    const int n = departures.count;
    if (const auto* conflict = std::get_if<planner::RuleConflict>(&figures.alternatives)) {
        conflict_ = conflictText(*conflict);
        summary_->setText(QString::fromUtf8("Правила не выполнить: ") + conflict_ + QLatin1Char('.'));
    } else {
        const planner::Alternatives& alternatives = std::get<planner::Alternatives>(figures.alternatives);
        free_ = alternatives.free;
        ranked_ = alternatives.pairings;
        QString summary;
        if (!alternatives.best) {
            summary = QString::fromUtf8("Нет сочетаний пар без невозможных смен.");
        } else {
            summary = QString::fromUtf8("Наименьшее ожидание: %1 мин; сочетаний с ним: %2%3.")
                          .arg(*alternatives.best)
                          .arg(alternatives.optimalCount)
                          .arg(alternatives.optimalCountExact ? QString() : QString::fromUtf8(" или больше"));
            if (ruled)
                summary += QString::fromUtf8(" С правилами это на %1 мин больше наилучшего без правил (%2 мин).")
                               .arg(*alternatives.best - *alternatives.free)
                               .arg(*alternatives.free);
        }
        summary_->setText(summary);
        for (std::size_t i = 0; i < ranked_.size(); ++i) {
            const planner::RankedPairing& pairing = ranked_[i];
            variants_->addItem(QString::fromUtf8("%1. %2 мин (+%3)")
                                   .arg(i + 1)
                                   .arg(pairing.total)
                                   .arg(pairing.total - ranked_.front().total));
        }
    }

    CurveData crewsCurve{QString::fromUtf8("Ожидание по числу экипажей из Мехико, мин"), QString::fromUtf8("экипажей в Мехико"),
                         true, {}, n, figures.crews.shown, QStringLiteral("Start")};
    for (int k = 0; k <= n; ++k)
        crewsCurve.points.push_back({k, figures.crews.totals[static_cast<std::size_t>(k)]});
    crews_->setData(crewsCurve);
    CurveData restCurve{QString::fromUtf8("Ожидание по минимальной стоянке, мин"), QString::fromUtf8("стоянка не короче, мин"),
                        false, {}, planner::RestSweepHigh, pairing::MinLayover, QString::fromUtf8("в силе")};
    for (const planner::RestPoint& point : figures.rest)
        restCurve.points.push_back({point.minLayover, point.total});
    rest_->setData(restCurve);
    showChosen();
    compareTotals();
    emit variantChosen();
    emit figuresShown();
}

bool VariantsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rules_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        liftChosenRule();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VariantsTab::liftChosenRule()
{
    const QListWidgetItem* item = rules_->currentItem();
    if (!item || !item->data(RuleNameRole).isValid())
        return;
    std::vector<std::string> pinned = pinned_;
    std::vector<std::string> forbidden = forbidden_;
    auto& from = item->data(RuleKindRole).toInt() == 0 ? pinned : forbidden;
    from.erase(std::remove(from.begin(), from.end(), item->data(RuleNameRole).toString().toStdString()), from.end());
    emit rulesEdited(pinned, forbidden, QString::fromUtf8("Снять правило"));
}

void VariantsTab::liftAllRules()
{
    emit rulesEdited({}, {}, QString::fromUtf8("Снять все правила"));
}
