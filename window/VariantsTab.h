#pragma once

#include "RuleCurves.h"

#include "pairing/TypedTimetable.h"
#include "planner/Choices.h"
#include "windowlogic/ChoicesSheet.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The planner's tab "Варианты": the ten best pairings of the timetable as it stands under the
// pinned and forbidden pairs, how many share the smallest total, the active rules (each can be
// lifted, or all at once), the price of every pair (shown on the matrix when asked), and what
// the rules of the service cost: the total against the crews based in Mexico City and against
// the minimum layover. Choosing a variant asks the window to show it; Escape, or the first
// entry, goes back to Start's results. The chosen variant is shown whole beside the list; Ctrl+C
// on the list copies the variants as tab-separated text with a header line. What it shows is the
// desk's ChoicesSheet (windowlogic/ChoicesSheet.h); this class builds the controls and fills them.
class VariantsTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int Shown = windowlogic::VariantsShown;

    explicit VariantsTab(QWidget* parent = nullptr);

    // What the tab shows of a timetable, worked out away from the window's thread: the ranking
    // under the rules (or their conflict), the price of every pair, and both rule curves.
    using Figures = windowlogic::ChoiceFigures;
    // Thread-safe: windowlogic::choiceFigures.
    static Figures compute(const planner::Departures& departures, const pairing::TypedTimetable& typed);

    // Shows the rules `typed` carries and clears what belonged to the timetable before, saying
    // `why` (it cannot be read, or its figures are being worked out).
    void refresh(const pairing::TypedTimetable& typed, const QString& why);
    // Shows the figures of `departures`, worked out by compute().
    void show(const planner::Departures& departures, const pairing::TypedTimetable& typed, const Figures& figures);

    // The variant chosen, or nothing for Start's own results.
    const planner::RankedPairing* chosenVariant() const;
    int chosenNumber() const; // from 1; 0 for Start's results
    // The variants listed, best first.
    const std::vector<planner::RankedPairing>& ranked() const { return sheet_.ranked; }
    // The price of every pair, when the rules leave a pairing; and whether the matrix shows it.
    const std::optional<planner::PairPrices>& prices() const { return sheet_.prices; }
    bool pricesShown() const;
    // Why no pairing keeps the rules, in words; empty when one does.
    QString conflict() const { return QString::fromStdString(sheet_.conflict); }
    const std::optional<std::int64_t>& freeOptimum() const { return sheet_.free; }

    // Goes back to Start's results (the list's first entry).
    void showStartResults();

    QListWidget* variantsList() const { return variants_; }
    QListWidget* rulesList() const { return rules_; }
    RuleCurve* crewsChart() const { return crews_; }
    RuleCurve* restChart() const { return rest_; }

    // Start's total for the timetable shown and the smallest total of its run, when its results
    // are current; the chosen variant is told against it, and where it differs from the
    // planner's, both are said side by side with the reason.
    void setStartTotal(std::optional<std::int64_t> total, std::optional<std::int64_t> smallest);
    QListWidget* chosenList() const { return chosen_; }
    // The timetable's file (empty before one is opened or saved), whose name the charts'
    // pictures are proposed under.
    void setTimetableFile(std::function<QString()> timetableFile);

signals:
    void variantChosen();
    // A chart's picture was written to `path`.
    void pictureSaved(const QString& path);
    void pricesToggled();
    // The figures of a timetable are shown: its variants, or the conflict of its rules.
    void figuresShown();
    // The rules with some lifted, for the window to keep as one step of undo named `what`.
    void rulesEdited(const std::vector<std::string>& pinned, const std::vector<std::string>& forbidden, const QString& what);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen variant whole: its total against Start's, then each crew's flights, base and wait.
    void showChosen();
    // Start's total beside the planner's, and why they differ; empty where they agree.
    void compareTotals();
    void liftChosenRule();
    void liftAllRules();
    // Fills the summary, the variants and the rules from the sheet, Start's results chosen.
    void showSheet();

    QLabel* summary_;
    QLabel* totalsCompared_;
    QListWidget* variants_;
    QListWidget* chosen_;
    QListWidget* rules_;
    QPushButton* clearRules_;
    QCheckBox* showPrices_;
    RuleCurve* crews_;
    RuleCurve* rest_;
    windowlogic::ChoicesSheet sheet_;
    std::optional<std::int64_t> startTotal_;
    std::optional<std::int64_t> smallestStartTotal_;
};
