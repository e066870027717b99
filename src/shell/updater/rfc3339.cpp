/*
 * Checks a date-time with one cursor that moves forward field by field. Each helper either takes
 * exactly what it expects or reports failure, and the text must be used up to its end.
 */
#include "shell/updater/rfc3339.h"

namespace shell::updater {

namespace {

// Reads exactly n digits at text[at...] as a number, advancing at; -1 when they are not there.
int digits(std::string_view text, size_t& at, size_t n)
{
    if (text.size() < at + n)
        return -1;
    int value = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    at += n;
    return value;
}

// A b of zero means only a is accepted, so the two-letter form serves "T"/"t", "Z"/"z" and
// "+"/"-".
bool take(std::string_view text, size_t& at, char a, char b = 0)
{
    if (at >= text.size() || (text[at] != a && (b == 0 || text[at] != b)))
        return false;
    ++at;
    return true;
}

int days_in_month(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is not a leap year while 2000 and 2024 are, so "1900-02-29" is refused and "2000-02-29"
    // passes.
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

bool is_rfc3339_date_time(std::string_view text)
{
    size_t at = 0;
    int const year = digits(text, at, 4);
    if (year < 0 || !take(text, at, '-'))
        return false;
    int const month = digits(text, at, 2);
    if (month < 1 || month > 12 || !take(text, at, '-'))
        return false;
    int const day = digits(text, at, 2);
    if (day < 1 || day > days_in_month(year, month) || !take(text, at, 'T', 't'))
        return false;
    int const hour = digits(text, at, 2);
    if (hour < 0 || hour > 23 || !take(text, at, ':'))
        return false;
    int const minute = digits(text, at, 2);
    if (minute < 0 || minute > 59 || !take(text, at, ':'))
        return false;
    int const second = digits(text, at, 2);
    if (second < 0 || second > 60)
        return false;
    // Any number of fraction digits is allowed, but a dot with no digit after it fails.
    if (take(text, at, '.')) {
        size_t const start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == start)
            return false;
    }
    // Nothing may follow "Z". An offset instead needs a sign and both of its parts, so "+0100"
    // fails at the missing colon.
    if (take(text, at, 'Z', 'z'))
        return at == text.size();
    if (!take(text, at, '+', '-'))
        return false;
    int const offset_hour = digits(text, at, 2);
    if (offset_hour < 0 || offset_hour > 23 || !take(text, at, ':'))
        return false;
    int const offset_minute = digits(text, at, 2);
    return offset_minute >= 0 && offset_minute <= 59 && at == text.size();
}

} // namespace shell::updater
