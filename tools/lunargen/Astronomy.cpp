/*
 * Finds the moments a lunisolar calendar is built on: when the Sun reaches a given apparent
 * longitude and when the Moon is new, both as Julian days in dynamical time. For the Sun,
 * earthHeliocentric() sums the series, sunApparentLongitude() turns the result into the view from
 * Earth, and solarLongitudeMoment() inverts that by iteration from a guess that solarTermInYear()
 * supplies. newMoon() is a series of its own, indexed by lunation. beijingDay() turns a moment
 * into a calendar day numbered like dayNumber(), and it reads the one shared variable, the bias,
 * which must be set beforehand.
 */
#include "Astronomy.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace lunargen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Multiplying by these turns degrees or arcseconds into radians; dividing goes back.
constexpr double kArcsecond = kDegree / 3600.0;

struct Term {
    double a, b, c;  // a cos(b + c tau), a in 1e-8 rad or au
};

// clang-format off
// Earth, VSOP87D, truncated: the terms of the series L0..L5, B0..B1, R0..R4 down to a few
// 1e-8 rad, enough for about one arcsecond over these centuries.
constexpr Term kL0[] = {
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term kL1[] = {
    {628331966747.0, 0, 0},
    {206059, 2.678235, 6283.075850},
    {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523},
    {119, 5.796, 26.298},
    {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},
    {72, 1.14, 529.69},
    {68, 1.87, 398.15},
    {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},
    {56, 2.17, 155.42},
    {45, 0.40, 796.30},
    {36, 0.47, 775.52},
    {29, 2.65, 7.11},
    {21, 5.34, 0.98},
    {19, 1.85, 5486.78},
    {19, 4.97, 213.30},
    {17, 2.99, 6275.96},
    {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},
    {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},
    {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},
    {12, 2.08, 4694.00},
    {11, 0.77, 553.57},
    {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},
    {9, 2.70, 242.73},
    {9, 5.64, 951.72},
    {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
};
// Weighted by tau squared, which is 0.01 a century from J2000. The first term then adds about
// 5.3e-6 rad, or 1.1 arcseconds, so a short list is enough.
constexpr Term kL2[] = {
    {52919, 0, 0},
    {8720, 1.0721, 6283.0758},
    {309, 0.867, 12566.152},
    {27, 0.05, 3.52},
    {16, 5.19, 26.30},
    {16, 3.68, 155.42},
    {10, 0.76, 18849.23},
    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},
    {5, 4.66, 1577.34},
    {4, 1.03, 7.11},
    {4, 3.44, 5573.14},
    {3, 5.14, 796.30},
    {3, 6.05, 5507.55},
    {3, 1.19, 242.73},
    {3, 6.12, 529.69},
    {3, 0.31, 398.15},
    {3, 2.28, 553.57},
    {2, 4.38, 5223.69},
    {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
// A phase of 3.142 with frequency 0 is a negative constant, here about -114, as cos(pi) is -1.
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};

// The latitude stays tiny: the largest term, 280e-8 rad, is about 0.6 arcseconds.
constexpr Term kB0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69},
    {44, 3.70, 2352.87},     {32, 4.00, 1577.34},
};
constexpr Term kB1[] = {{9, 3.90, 5507.55}, {6, 1.73, 5223.69}};

// The first term is the mean distance, 1.00013989 au. The second is the yearly swing of about
// 0.0167 au: a frequency of 6283.0758 rad per millennium is one cycle a year.
constexpr Term kR0[] = {
    {100013989, 0, 0},
    {1670700, 3.0984635, 6283.0758500},
    {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849},
    {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770},
    {542, 4.564, 3930.210},
    {472, 3.661, 5884.927},
    {346, 0.964, 5507.553},
    {329, 5.900, 5223.694},
    {307, 0.299, 5573.143},
    {243, 4.273, 11790.629},
    {212, 5.847, 1577.344},
    {186, 5.022, 10977.079},
    {175, 3.012, 18849.228},
    {110, 5.055, 5486.778},
    {98, 0.89, 6069.78},
    {86, 5.69, 15720.84},
    {86, 1.27, 161000.69},
    {65, 0.27, 17260.15},
    {63, 0.92, 529.69},
    {57, 2.01, 83996.85},
    {56, 5.24, 71430.70},
    {49, 3.25, 2544.31},
    {47, 2.58, 775.52},
    {45, 5.54, 9437.76},
    {43, 6.01, 6275.96},
    {39, 5.36, 4694.00},
    {38, 2.39, 8827.39},
    {37, 0.83, 19651.05},
    {37, 4.90, 12139.55},
    {36, 1.67, 12036.46},
    {35, 1.84, 2942.46},
    {33, 0.24, 7084.90},
    {32, 0.18, 5088.63},
    {32, 1.78, 398.15},
    {28, 1.21, 6286.60},
    {28, 1.90, 6279.55},
    {26, 4.59, 10447.39},
};
constexpr Term kR1[] = {
    {103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}, {702, 3.142, 0},
    {32, 1.02, 18849.23},            {31, 2.84, 5507.55},        {25, 1.32, 5223.69},
    {18, 1.42, 1577.34},             {10, 5.91, 10977.08},       {9, 1.42, 6275.96},
    {9, 0.27, 5486.78},
};
constexpr Term kR2[] = {
    {4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}, {12, 3.14, 0},
    {9, 3.63, 77713.77},       {6, 1.87, 5573.14},      {3, 5.47, 18849.23},
};
constexpr Term kR3[] = {{145, 4.273, 6283.076}, {7, 3.92, 12566.15}};
constexpr Term kR4[] = {{4, 2.56, 6283.08}};

// clang-format on

double series(std::span<const Term> terms, double tau) {
    // tau must be in Julian millennia from J2000, the unit the frequencies c are given in.
    double sum = 0.0;
    for (const Term& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
    return sum;
}

// A polynomial in tau whose coefficients are the series.
double vsop(std::span<const std::span<const Term>> powers, double tau) {
    double sum = 0.0;
    // p runs through 1, tau, tau squared and so on, so the series must be passed in order of their
    // power, with none left out.
    double p = 1.0;
    for (const auto& s : powers) {
        sum += series(s, tau) * p;
        p *= tau;
    }
    // Brings the table's units of 1e-8 to radians, or to au for the radius.
    return sum * 1e-8;
}

// Nutation in longitude, IAU 1980: the terms down to 0.0005 arcseconds. Multiples of the
// arguments D, M, M', F, Omega, then the coefficient and its change per century, in units
// of 0.0001 arcseconds.
struct NutationTerm {
    // The five multipliers stand in the order in which nutationInLongitude() pairs them with its
    // angles. The first row uses Omega alone with -171996, which is -17.2 arcseconds.
    int d, m, mp, f, om;
    double s0, s1;
};
// clang-format off
constexpr NutationTerm kNutation[] = {
    {0, 0, 0, 0, 1, -171996, -174.2}, {-2, 0, 0, 2, 2, -13187, -1.6},
    {0, 0, 0, 2, 2, -2274, -0.2},     {0, 0, 0, 0, 2, 2062, 0.2},
    {0, 1, 0, 0, 0, 1426, -3.4},      {0, 0, 1, 0, 0, 712, 0.1},
    {-2, 1, 0, 2, 2, -517, 1.2},      {0, 0, 0, 2, 1, -386, -0.4},
    {0, 0, 1, 2, 2, -301, 0},         {-2, -1, 0, 2, 2, 217, -0.5},
    {-2, 0, 1, 0, 0, -158, 0},        {-2, 0, 0, 2, 1, 129, 0.1},
    {0, 0, -1, 2, 2, 123, 0},         {2, 0, 0, 0, 0, 63, 0},
    {0, 0, 1, 0, 1, 63, 0.1},         {2, 0, -1, 2, 2, -59, 0},
    {0, 0, -1, 0, 1, -58, -0.1},      {0, 0, 1, 2, 1, -51, 0},
    {-2, 0, 2, 0, 0, 48, 0},          {0, 0, -2, 2, 1, 46, 0},
    {2, 0, 0, 2, 2, -38, 0},          {0, 0, 2, 2, 2, -31, 0},
    {0, 0, 2, 0, 0, 29, 0},           {-2, 0, 1, 2, 2, 29, 0},
    {0, 0, 0, 2, 0, 26, 0},           {-2, 0, 0, 2, 0, -22, 0},
    {0, 0, -1, 2, 1, 21, 0},          {0, 2, 0, 0, 0, 17, -0.1},
    {2, 0, -1, 0, 1, 16, 0},          {-2, 2, 0, 2, 2, -16, 0.1},
    {0, 1, 0, 0, 1, -15, 0},          {-2, 0, 1, 0, 1, -13, 0},
    {0, -1, 0, 0, 1, -12, 0},         {0, 0, 2, -2, 0, 11, 0},
    {2, 0, -1, 2, 1, -10, 0},         {2, 0, 1, 2, 2, -8, 0},
    {0, 1, 0, 2, 2, 7, 0},            {-2, 1, 1, 0, 0, -7, 0},
    {0, -1, 0, 2, 2, -7, 0},          {2, 0, 0, 2, 1, -7, 0},
    {2, 0, 1, 0, 0, 6, 0},            {-2, 0, 2, 2, 2, 6, 0},
    {-2, 0, 1, 2, 1, 6, 0},           {2, 0, -2, 0, 1, -6, 0},
    {2, 0, 0, 0, 1, -6, 0},           {0, -1, 1, 0, 0, 5, 0},
    {-2, -1, 0, 2, 1, -5, 0},         {-2, 0, 0, 0, 1, -5, 0},
    {0, 0, 2, 2, 1, -5, 0},
};

// clang-format on

// Nutation in longitude in radians, T in Julian centuries from J2000.
double nutationInLongitude(double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    // The five angles are not reduced to one turn, since they only enter a sine. All are converted
    // to radians here, so the whole multiples in the table can be applied directly.
    const double d = (297.85036 + 445267.111480 * t - 0.0019142 * t2 + t3 / 189474.0) * kDegree;
    const double m = (357.52772 + 35999.050340 * t - 0.0001603 * t2 - t3 / 300000.0) * kDegree;
    const double mp = (134.96298 + 477198.867398 * t + 0.0086972 * t2 + t3 / 56250.0) * kDegree;
    const double f = (93.27191 + 483202.017538 * t - 0.0036825 * t2 + t3 / 327270.0) * kDegree;
    const double om = (125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000.0) * kDegree;
    double sum = 0.0;
    for (const NutationTerm& n : kNutation) {
        const double arg = n.d * d + n.m * m + n.mp * mp + n.f * f + n.om * om;
        // The coefficient drifts with time: one century after J2000 the first row is -171996 -
        // 174.2 = -172170.2 units.
        sum += (n.s0 + n.s1 * t) * std::sin(arg);
    }
    return sum * 1e-4 * kArcsecond;
}

// Shared by the whole program and read only by beijingDay(); at 0 it has no effect.
double g_biasSeconds = 0.0;

double normalizeDegrees(double deg) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs a full turn added to become
    // 330.
    deg = std::fmod(deg, 360.0);
    return deg < 0.0 ? deg + 360.0 : deg;
}

}  // namespace

double julianDay(int year, int month, int day, double dayFraction) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    // The Gregorian correction for century years, applied to every date, however early.
    const int b = 2 - a + a / 4;
    // For 2000-01-01 with fraction 0.5, the year is 1999, the month 13 and b -13: 2452653 + 428 +
    // 1 - 13 - 1524.5 + 0.5 = 2451545. The day starts at midnight, so a fraction of 0 gives a
    // value ending in .5.
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b -
           1524.5 + dayFraction;
}

std::int64_t dayNumber(int year, int month, int day) {
    // Integer form of the same count, for noon of the date.
    const std::int64_t a = (14 - month) / 12;
    // a is 1 for January and February only, so years begin in March and m runs from 0 for March to
    // 11 for February. Adding 4800 keeps y positive for dates after that offset, where integer
    // division rounds down as the formula needs.
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31 for April, 61 for
    // May. For 2000-01-01, y is 6799 and m is 10, giving 2451545.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The inverse of dayNumber(). It peels off centuries (b), years within the century (d) and months
// from March (m), with c and e as the days left over. For 2451545 these are b = 67, c = 36465, d =
// 99, e = 306 and m = 10, which is 2000-01-01.
void fromDayNumber(std::int64_t jdn, int& year, int& month, int& day) {
    const std::int64_t a = jdn + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    // m of 10 or 11 is January or February, so m / 10 is 1 there: it takes 12 off the month and,
    // below, adds the year back.
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// Seconds by which dynamical time runs ahead of universal time, as polynomials fitted to separate
// spans of years. Each test checks only the upper limit, so the branches must stay in rising
// order, and each polynomial counts from its own base year. At y = 2000 the result is 63.86.
double deltaTSeconds(double y) {
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
               0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174.0;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // Centuries from 1820, for the long-term parabola. The extra linear term before 2150 shrinks
    // to 0 at that year, so the two formulas meet there without a jump.
    const double u = (y - 1820) / 100.0;
    if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
    return -20 + 32 * u * u;
}

// Shifts the moments seen by beijingDay() only; the results of newMoon() and the solar functions
// do not change. A positive value moves a moment later, which can push one just before midnight
// into the next day.
void setMomentBiasSeconds(double seconds) {
    g_biasSeconds = seconds;
}

std::int64_t beijingDay(double jde) {
    // A rough decimal year is enough, because the time difference changes very little within a few
    // days.
    const double decimalYear = 2000.0 + (jde - kJ2000) / 365.25;
    const double jdUt = jde + (g_biasSeconds - deltaTSeconds(decimalYear)) / 86400.0;
    // Julian days begin at noon, so half a day is added to make them change at midnight, and 8
    // hours for Beijing. A jdUt of 2451545.2, 16:48 on 1 January 2000, becomes 2451546.03 and so
    // day 2451546, 2 January.
    return static_cast<std::int64_t>(std::floor(jdUt + 0.5 + 8.0 / 24.0));
}

void earthHeliocentric(double jde, double& lon, double& lat, double& radius) {
    // Millennia of 365250 days, unlike the centuries of 36525 days that the nutation takes.
    const double tau = (jde - kJ2000) / 365250.0;
    const std::span<const Term> l[] = {kL0, kL1, kL2, kL3, kL4, kL5};
    const std::span<const Term> b[] = {kB0, kB1};
    const std::span<const Term> r[] = {kR0, kR1, kR2, kR3, kR4};
    // Only the longitude grows without bound and needs reducing; a negative remainder, for dates
    // before J2000, is lifted into 0 to 2 pi.
    lon = std::fmod(vsop(l, tau), 2 * kPi);
    if (lon < 0) lon += 2 * kPi;
    lat = vsop(b, tau);
    radius = vsop(r, tau);
}

double sunApparentLongitude(double jde) {
    double lon = 0, lat = 0, radius = 0;
    earthHeliocentric(jde, lon, lat, radius);
    const double t = (jde - kJ2000) / 36525.0;
    // The Sun seen from Earth lies opposite to the Earth seen from the Sun, hence the half turn.
    // The latitude is not used here.
    double theta = lon / kDegree + 180.0;  // geocentric, degrees
    // VSOP87 to FK5: the dynamical ecliptic differs slightly from the FK5 one.
    theta += -0.09033 / 3600.0;
    const double nutation = nutationInLongitude(t) / kDegree;
    // The shift caused by the Earth's motion and the finite speed of light: 20.49 arcseconds
    // backwards at 1 au, a little more when the Sun is nearer.
    const double aberration = -20.4898 / 3600.0 / radius;
    return normalizeDegrees(theta + nutation + aberration);
}

// Steps towards the moment at which the Sun has the wanted longitude. That longitude recurs each
// year, so the guess decides which year's moment is found.
double solarLongitudeMoment(double degrees, double guessJde) {
    double jde = guessJde;
    for (int i = 0; i < 50; ++i) {
        double diff = degrees - sunApparentLongitude(jde);
        // Takes the short way round the circle. With a target of 0 and the Sun at 359, diff is
        // -359, then 181, then 1: one degree forward instead of almost a turn back.
        diff = std::fmod(diff + 540.0, 360.0) - 180.0;  // to -180..180
        // The Sun moves about 360 / 365.2422 degrees a day, never much faster.
        const double step = diff * 365.2422 / 360.0;
        jde += step;
        // 1e-8 days is just under a millisecond. The loop's limit of 50 guarantees an end, and the
        // last value is returned in either case.
        if (std::fabs(step) < 1e-8) break;
    }
    return jde;
}

double solarTermInYear(int year, double degrees) {
    // From the March equinox (near March 20.5) the Sun gains about 0.9856 degrees a day; an
    // estimate that lands in the next year (the January terms) belongs a year earlier.
    double guess = julianDay(year, 3, 20, 0.5) + normalizeDegrees(degrees) * 365.2422 / 360.0;
    if (guess >= julianDay(year + 1, 1, 1)) guess -= 365.2422;
    return solarLongitudeMoment(degrees, guess);
}

// k counts lunations from the new moon of January 6, 2000, which is k = 0; earlier ones are
// negative. The result is in dynamical time, as beijingDay() expects.
double newMoon(std::int64_t k) {
    const double kk = static_cast<double>(k);
    // 1236.85 lunations make a Julian century, so t is in centuries from 2000.
    const double t = kk / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    // The mean new moon, evenly spaced but for slow drifts: k = 1 gives about 2451579.63. The
    // periodic terms below move it to the true one.
    double jde =
        2451550.09766 + 29.530588861 * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    // Scales terms that contain the Sun's anomaly m, since the Earth's orbit is slowly becoming
    // rounder; the term in 2 * m takes it squared.
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
    const double mp =
        (201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) *
        kDegree;
    const double f =
        (160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) *
        kDegree;
    const double om = (124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;
    // Corrections in days. The largest, 0.4072, is nearly ten hours, enough to change the calendar
    // day.
    jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
           0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) -
           0.00514 * e * std::sin(mp + m) + 0.00208 * e * e * std::sin(2 * m) -
           0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) +
           0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp) +
           0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
           0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om) -
           0.00007 * std::sin(mp + 2 * m) + 0.00004 * std::sin(2 * mp - 2 * f) +
           0.00004 * std::sin(3 * m) + 0.00003 * std::sin(mp + m - 2 * f) +
           0.00003 * std::sin(2 * mp + 2 * f) - 0.00003 * std::sin(mp + m + 2 * f) +
           0.00003 * std::sin(mp - m + 2 * f) - 0.00002 * std::sin(mp - m - 2 * f) -
           0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);
    // Planetary arguments.
    const double a[14] = {
        299.77 + 0.107408 * kk - 0.009173 * t2,
        251.88 + 0.016321 * kk,
        251.83 + 26.651886 * kk,
        349.42 + 36.412478 * kk,
        84.66 + 18.206239 * kk,
        141.74 + 53.303771 * kk,
        207.14 + 2.453732 * kk,
        154.84 + 7.306860 * kk,
        34.52 + 27.261239 * kk,
        207.19 + 0.121824 * kk,
        291.34 + 1.844379 * kk,
        161.72 + 24.198154 * kk,
        239.56 + 25.513099 * kk,
        331.55 + 3.592518 * kk,
    };
    // In millionths of a day and matched to the angles in a by position, so the two lists must
    // keep the same order. The largest, 325, is about 28 seconds.
    constexpr double coef[14] = {325, 165, 164, 126, 110, 62, 60, 56, 47, 42, 40, 37, 35, 23};
    for (int i = 0; i < 14; ++i) jde += coef[i] * 1e-6 * std::sin(a[i] * kDegree);
    return jde;
}

// Gives the smallest k whose new moon is not before jde; a new moon exactly at jde counts.
std::int64_t lunationAtOrAfter(double jde) {
    // An estimate from the mean month, started one lunation early because the true new moon can
    // fall hours from the mean one. The first loop climbs until jde is reached, and the second
    // steps back while the lunation before also qualifies, so the answer does not depend on the
    // estimate being exact.
    auto k = static_cast<std::int64_t>(std::floor((jde - 2451550.09766) / 29.530588861)) - 1;
    while (newMoon(k) < jde) ++k;
    while (newMoon(k - 1) >= jde) --k;
    return k;
}

}  // namespace lunargen
