/*
 * Checks what is derived from an identity card number: whether its length is accepted, the birth
 * date it contains, and an age in years. Length and date are judged separately, so a number can be
 * accepted and still give no date. The age is then counted from a birth date to a given day.
 */
#include "data/id_card.h"

#include <gtest/gtest.h>

TEST(IdCard, BirthDateFromTheNumber)
{
    // The date begins at the seventh character: 710923 in a 15-byte number is read as 1971/09/23,
    // while an 18-byte number has all eight digits. Length is counted in bytes, so 张三 takes four
    // and eleven digits make it 15. An invalid QDate stands for "no date".
    const struct {
        QString number;
        QDate born;
        bool lengthAccepted;
        const char* what;
    } cases[] = {
        {QStringLiteral("110101710923123"), QDate(1971, 9, 23), true, "15 bytes: 19yy"},
        {QStringLiteral("110101050715001"), QDate(1905, 7, 15), true, "15 bytes: 05 is 1905"},
        {QStringLiteral("110101197109231234"), QDate(1971, 9, 23), true, "18 bytes"},
        {QStringLiteral("11010120050715001X"), QDate(2005, 7, 15), true, "18 bytes carry their century"},
        {QStringLiteral("110101800229123"), QDate(1980, 2, 29), true, "a leap day"},
        {QStringLiteral("110101000229123"), QDate(), true, "1900 had no 29 February"},
        {QStringLiteral("110101198013011234"), QDate(), true, "month 13"},
        {QStringLiteral("1101011980A1011234"), QDate(), true, "a letter in the date"},
        {QStringLiteral("张三12345678901"), QDate(), true, "15 bytes with Chinese: no date"},
        {QStringLiteral("1101011980010112"), QDate(), false, "16 bytes"},
        {QString(), QDate(), false, "absent"},
        {QStringLiteral(" 110101710923123"), QDate(), false, "a blank is counted"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data::idCardLengthAccepted(c.number), c.lengthAccepted) << c.what;
        EXPECT_EQ(data::idCardBirthDate(c.number), c.born) << c.what;
    }
}

TEST(IdCard, AgeCountsWhole365DayPeriods)
{
    const QDate born(2001, 3, 1);
    // 8760 is 24 times 365, so the age turns 24 on that day, although leap days put the 24th
    // birthday six days later. One day less gives 23, as the fraction is dropped.
    EXPECT_EQ(data::ageInYears(born, born.addDays(8760)), 24);
    EXPECT_EQ(data::ageInYears(born, born.addDays(8759)), 23);
    EXPECT_EQ(data::ageInYears(born, born), 0);
    // Without a birth date the age is 0.
    EXPECT_EQ(data::ageInYears(QDate(), born), 0);
}
