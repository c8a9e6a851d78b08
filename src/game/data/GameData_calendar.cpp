// The game calendar: game days as dates, the calendar questions of the rules and the
// holidays of the map in play.

#include <chrono>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/data/GameData.h"
#include "game/data/LunarCalendar.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/TextTable.h"

namespace game {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

year_month_day fromLocal(const engine::LocalDateTime& t) {
    return year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
}

int yearOf(year_month_day d) {
    return static_cast<int>(d.year());
}
int monthOf(year_month_day d) {
    return static_cast<int>(static_cast<unsigned>(d.month()));
}
int dayOf(year_month_day d) {
    return static_cast<int>(static_cast<unsigned>(d.day()));
}

// Lines already reported: the holiday table is read several times a game day, and one
// warning per bad line is enough.
std::set<std::string> g_reported;

[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.GameData.holidayWarnings",
                                         [] { g_reported.clear(); });
    return true;
}();

void warnOnce(const std::string& why, const std::string& line) {
    if (g_reported.insert(line).second) engine::logWarning(why + line);
}

// One readable holiday line.
struct HolidayLine {
    std::string name;
    std::string flag;
    int type = 0;
    std::vector<int> params;
};

// Lines with fewer than four fields, a type or parameters that are not numbers, or too few
// parameters for the type cannot be matched: they are skipped with a warning.
std::optional<HolidayLine> parseHoliday(const std::string& line) {
    const std::vector<std::string> f = TextTable::splitAt(line, "/");
    if (f.size() < 4) {
        warnOnce("holiday line without parameters skipped: ", line);
        return std::nullopt;
    }
    HolidayLine h;
    h.name = f[0];
    h.flag = f[1];
    const auto type = engine::parseWholeInt(f[2]);
    if (!type) {
        warnOnce("holiday line with a bad type skipped: ", line);
        return std::nullopt;
    }
    h.type = *type;
    for (const std::string& p : TextTable::splitAt(f.back(), ",")) {
        const auto v = engine::parseWholeInt(p);
        if (!v) {
            warnOnce("holiday line with bad parameters skipped: ", line);
            return std::nullopt;
        }
        h.params.push_back(*v);
    }
    const std::size_t need = h.type == 0 || h.type == 1 ? 2 : (h.type == 2 || h.type == 3 ? 3 : 0);
    if (h.params.size() < need) {
        warnOnce("holiday line with too few parameters skipped: ", line);
        return std::nullopt;
    }
    return h;
}

}  // namespace

void GameData::initGameDate(std::optional<std::string_view> text) {
    int startYear = gameDate.year;
    if (engine::Runtime* rt = engine::Runtime::current())
        startYear = rt->wallClock().localNow().year;
    if (text) {
        // The slot's day-1 text was checked by the slot reader; a year that does not read
        // keeps the device year rather than a nonsense calendar.
        const std::string_view t = *text;
        if (auto y = engine::parseWholeInt(t.substr(0, t.find('/'))); y && *y >= 1 && *y <= 9999)
            startYear = *y;
        else
            engine::logWarning("game start date not readable: " + std::string(t));
    }
    gameDate = engine::LocalDateTime{};
    gameDate.year = startYear;
    gameDate.weekday = weekdayOf(year{startYear} / 1 / 1) - 1;
}

void GameData::initGameTimeDeadlineRounds(int months) {
    initGameDate();
    if (months == -1) {
        gameTime = -1;
        return;
    }
    roundCount = 1;
    gameTime = getAddMonthsDateRound(months) + 1;
}

GameData::Date GameData::getNowDate() const {
    return year_month_day{sys_days{fromLocal(gameDate)} + days{roundCount - 1}};
}

std::string GameData::getGameDateInfo() const {
    const Date d = getNowDate();
    return std::to_string(yearOf(d)) + "/" + std::to_string(monthOf(d)) + "/" +
           std::to_string(dayOf(d)) + "/" + std::to_string(getWeekOfYear(d)) + "/" +
           std::to_string(weekdayOf(d));
}

std::string GameData::getGameDateStartInfo() const {
    return std::to_string(gameDate.year) + "/" + std::to_string(gameDate.month) + "/" +
           std::to_string(gameDate.day);
}

int GameData::weekdayOf(Date date) {
    return static_cast<int>(std::chrono::weekday{sys_days{date}}.c_encoding()) + 1;
}

int GameData::getWeekOfYear(Date date) {
    const Date first = date.year() / 1 / 1;
    const int dayOfYear = static_cast<int>((sys_days{date} - sys_days{first}).count()) + 1;
    return (dayOfYear - 1 + weekdayOf(first) - 1) / 7 + 1;
}

GameData::Date GameData::addMonths(Date date, int months) {
    const std::chrono::year_month ym = date.year() / date.month() + std::chrono::months{months};
    const Date last = ym / std::chrono::last;
    return ym / std::min(date.day(), last.day());
}

int GameData::getAddMonthsDateRound(int months) const {
    const Date now = getNowDate();
    return static_cast<int>((sys_days{addMonths(now, months)} - sys_days{now}).count());
}

bool GameData::isToday1stDayOfMonth() const {
    return dayOf(getNowDate()) == 1;
}

bool GameData::isToday2ndWednesdayOfMonth() const {
    const Date now = getNowDate();
    if (weekdayOf(now) != 4) return false;
    const int w = weekdayOf(now.year() / now.month() / 1) - 1;
    const int second = w <= 3 ? 11 - w : 18 - w;
    return dayOf(now) == second;
}

namespace {

// Calendar months from a's month to b's month (b later gives a positive count).
int monthSpan(year_month_day a, year_month_day b) {
    return (yearOf(b) - yearOf(a)) * 12 + (monthOf(b) - monthOf(a));
}

// The largest m >= 0 with from + m months not after to (to not before from). The same day
// m months on lies in to's month or the month before, so no walk month by month is needed
// even for a game day thousands of years on.
int monthsUpTo(year_month_day from, year_month_day to) {
    const int m = monthSpan(from, to);
    return sys_days{GameData::addMonths(from, m)} <= sys_days{to} ? m : m - 1;
}

}  // namespace

int GameData::getPlayedMonths() const {
    const Date start{fromLocal(gameDate)};
    const Date now = getNowDate();
    if (sys_days{now} < sys_days{start}) return 0;
    return monthsUpTo(start, now);
}

int GameData::monthsFromDateByDays(Date date, int daysToAdd) {
    const sys_days from{date};
    const Date t{from + days{daysToAdd}};
    if (sys_days{t} > from) return monthsUpTo(date, t);
    if (sys_days{t} == from) return 0;
    // The largest m with date - m months not before t.
    const int m = monthSpan(t, date);
    return sys_days{addMonths(date, -m)} >= sys_days{t} ? -m : -(m - 1);
}

std::optional<std::vector<std::string>> GameData::getHolidayInfo() const {
    const std::vector<std::string>* lines = MAPS_INFO::HOLIDAY_NAME();
    if (lines == nullptr) return std::nullopt;
    const Date now = getNowDate();
    const int m = monthOf(now);
    const int d = dayOf(now);
    const int week = getWeekOfYear(now);
    const int weekday = weekdayOf(now);
    const int firstWeek = getWeekOfYear(now.year() / now.month() / 1);
    const std::vector<std::string> lunar = TextTable::splitAt(getChineseCalendar(), "/");
    const int lunarMonth = lunar.size() == 2 ? engine::parseWholeInt(lunar[0]).value_or(0) : 0;
    const int lunarDay = lunar.size() == 2 ? engine::parseWholeInt(lunar[1]).value_or(0) : 0;
    for (const std::string& text : *lines) {
        const auto h = parseHoliday(text);
        if (!h) continue;
        const std::vector<int>& p = h->params;
        bool match = false;
        switch (h->type) {
            case 0:
                match = p[0] == m && p[1] == d;
                break;
            case 1:
                match = lunarMonth != 0 && p[0] == lunarMonth && p[1] == lunarDay;
                break;
            case 2:
            case 3:
                match = p[0] == m && p[2] == weekday && p[1] == week - firstWeek + 1;
                break;
            default:
                break;
        }
        if (match) return std::vector<std::string>{h->flag, h->name};
    }
    return std::nullopt;
}

bool GameData::isHoliday() const {
    const int weekday = weekdayOf(getNowDate());
    if (weekday == 1 || weekday == 7) return true;
    const auto info = getHolidayInfo();
    return info && (*info)[0] == "y";
}

std::string GameData::getHolidayName() const {
    const auto info = getHolidayInfo();
    return info ? (*info)[1] : std::string{};
}

std::string GameData::getWeekdayName() const {
    return SYSTEM_MSG::msgType(_SYS_TEXT_WEEKDAY_NAME_, weekdayOf(getNowDate()) - 1);
}

std::string GameData::getChineseCalendar() const {
    const Date now = getNowDate();
    LunarCalendar& cal = LunarCalendar::delegates();
    cal.getLunarYear(yearOf(now), monthOf(now), dayOf(now));
    const std::string text = cal.getChineseDateIntString(false);
    const std::size_t slash = text.find('/');
    return slash == std::string::npos ? std::string("0/0") : text.substr(slash + 1);
}

}  // namespace game
