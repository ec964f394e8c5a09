/*
 * Lays the Mexico City departures on a two-day line, picks n neighbouring positions as the matrix
 * columns, and works out the waits in both cities for them.
 */
#include "LiteralMatrices.h"

namespace oracle {

using namespace pairing;

std::optional<LayoverMatrices> literalLayoverMatrices(const Timetable& timetable, std::int32_t MinLayover)
{
    const int n = timetable.FlightCount;
    const auto D = [&](int p) {
        return p < n ? timetable.DeparturesMA[p] : timetable.DeparturesMA[p - n] + MinutesPerDay;
    };
    LayoverMatrices m;
    m.FirstColumn = -1;
    for (int i = 0; i < n; ++i) {
        bool started = false;
        int k = 0;
        const int ready = timetable.DeparturesAM[i] + FlightTime;
        for (int p = 0; p < 2 * n; ++p) {
            const int wait = D(p) - ready;
            // Once an earlier row has set the first column, this row starts there at the latest,
            // even if its wait is under the minimum; such a wait is stored as 0.
            if (p == m.FirstColumn)
                started = true;
            if (k < n && ((wait >= MinLayover && wait <= MaxLayover) || started)) {
                m.WaitInMexico[i][k] = wait < MinLayover ? 0 : wait;
                if (!started) {
                    started = true;
                    m.FirstColumn = p;
                }
                ++k;
            }
        }
        if (k < n)
            return std::nullopt;
    }
    if (m.FirstColumn + n - 1 > 2 * n - 1)
        return std::nullopt;
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < n; ++c) {
            // Flight i is taken a day later here, because this crew must first arrive from Mexico
            // City; a wait under the minimum becomes 0.
            const int wait = timetable.DeparturesAM[i] + MinutesPerDay - (D(m.FirstColumn + c) + FlightTime);
            m.WaitInAcapulco[i][c] = wait >= MinLayover ? wait : 0;
        }
    }
    return m;
}

} // namespace oracle
