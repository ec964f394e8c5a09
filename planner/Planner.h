#pragma once

// The timetable planner: what each departure costs the crews, and the best timetable within
// reach. It reads a timetable as the Start run would and answers exactly, without changing
// what Start shows. This header gathers its parts.

#include "Flights.h"         // a timetable in minutes, its flights and their names
#include "Improve.h"         // the best timetable within reach
#include "PlannerTotal.h"    // the planner's total of a timetable and its pairing
#include "TypedDepartures.h" // reading typed timetables, writing departures back as hours
#include "WhatIf.h"          // one departure moved: the what-if table and the day curves
