#pragma once
// The astronomy behind the lunisolar tables: the Sun's apparent longitude, the moments of
// the solar terms and of the new moons, and the time scales between them. Standard library
// only. All moments are Julian Ephemeris Days (dynamical time, TT) unless said otherwise.
//
// Sun: Earth's heliocentric longitude, latitude and radius from the truncated VSOP87D
// series (the terms down to about 1e-7 rad), turned geocentric, moved to the FK5 frame,
// then nutation in longitude (the leading IAU 1980 terms) and annual aberration added.
// Within 1900-2100 this stays within about one arcsecond of the full theory, which is
// about 25 seconds of time in a solar term.
//
// New moons: the mean lunation with its periodic and planetary corrections, as tabulated
// for the moon's phases in the standard reference of computational astronomy; its error
// is well under a minute within these two centuries.

#include <cstdint>

namespace lunargen {

constexpr double kJ2000 = 2451545.0;  // 2000-01-01 12:00 TT

// Julian Day of a Gregorian calendar date at 0h of the given time scale, plus dayFraction.
double julianDay(int year, int month, int day, double dayFraction = 0.0);

// The Julian Day Number (noon-based whole day) of a Gregorian date, and back.
std::int64_t dayNumber(int year, int month, int day);
void fromDayNumber(std::int64_t jdn, int& year, int& month, int& day);

// TT - UT in seconds for a decimal year: the polynomial fits of the observed values for the
// twentieth century and the usual extrapolation after them (a guess, about 70 s around
// 2024 and growing to a few minutes by 2100).
double deltaTSeconds(double decimalYear);

// The civil day number (as dayNumber) in UTC+8 on which a moment in TT falls.
std::int64_t beijingDay(double jde);

// Shifts every moment that beijingDay() places by this many seconds (0 by default), to
// measure which table entries depend on the last minute of accuracy.
void setMomentBiasSeconds(double seconds);

// The Sun's geometric heliocentric Earth position (VSOP87D, truncated): longitude and
// latitude in radians, radius in au.
void earthHeliocentric(double jde, double& lon, double& lat, double& radius);

// The Sun's apparent geocentric longitude in degrees, 0 to 360.
double sunApparentLongitude(double jde);

// The moment (TT) at which the Sun's apparent longitude reaches `degrees` (a multiple of
// 15 for the 24 solar terms) nearest to the estimate `guessJde` (within a few days).
double solarLongitudeMoment(double degrees, double guessJde);

// The solar term of a Gregorian year whose longitude is `degrees`: the moment in that
// year's calendar (TT).
double solarTermInYear(int year, double degrees);

// The new moon of lunation k (k = 0 is the one of 2000-01-06; negative before), in TT.
double newMoon(std::int64_t k);

// The lunation number whose new moon is the first at or after jde.
std::int64_t lunationAtOrAfter(double jde);

}  // namespace lunargen
