// The computer player's ranking records: each comparator's keys and directions, its
// tie-break, and the strict weak order every comparator must be for the sort.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "game/players/Char.h"

using game::Char;
using Record = Char::RankRecord;

namespace {

// Builds ranking records by hand and passes them to the comparators of Char, directly and through
// sortRanking. A negative result puts the first record ahead, a positive one puts it behind, and
// zero is a tie. Fixed pairs settle the keys and directions of each comparator, and a pool of
// random records then checks that the same comparators order mixed and missing values
// consistently. Only the sign of a result carries meaning, so results are reduced to -1, 0 or 1
// before they are compared with each other.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// Pairs a comparator with its name, since a failure message could not tell one function pointer
// from another.
struct Named {
    const char* name;
    Char::RankCompare compare;
};

// The strict weak order test runs over this table, so a comparator that is not listed here is not
// checked there.
const Named kComparators[] = {
    {"CompareStep", &Char::CompareStep},
    {"CompareLandsFee", &Char::CompareLandsFee},
    {"CompareStreetOwnRate", &Char::CompareStreetOwnRate},
    {"CompareTallest", &Char::CompareTallest},
    {"CompareCards", &Char::CompareCards},
    {"CompareLandProperty", &Char::CompareLandProperty},
    {"CompareCash", &Char::CompareCash},
    {"CompareOwnland", &Char::CompareOwnland},
    {"CompareBuildFee", &Char::CompareBuildFee},
    {"ComparerProperty", &Char::ComparerProperty},
    {"CompareBuildtypeStep", &Char::CompareBuildtypeStep},
    {"ComparePriceFloor", &Char::ComparePriceFloor},
    {"CompareBoomDamage", &Char::CompareBoomDamage},
    {"CompareStockCost", &Char::CompareStockCost},
    {"CompareStockBuy", &Char::CompareStockBuy},
    {"CompareLandsFeeFloor", &Char::CompareLandsFeeFloor},
};

// Builds a record from key and value pairs. An empty list gives a record without keys, which the
// cases use for missing values; a key given twice keeps its last value.
Record rec(std::initializer_list<std::pair<const char*, Record::Value>> kv) {
    Record r;
    for (const auto& [k, v] : kv) r.set(k, v);
    return r;
}

}  // namespace

// Each row names the record that must go first. Where a comparator has a second key, one row sets
// that key against the first (fee 900 with 1 land beats fee 800 with 9), and another makes the
// first key equal so that the second decides.
TEST(CharAiRank, EachComparatorOrdersByItsKeysInItsDirection) {
    struct Case {
        Char::RankCompare compare;
        Record first;   // goes first
        Record second;  // goes after it
        const char* what;
    };
    const Case cases[] = {
        {&Char::CompareStep, rec({{Char::STEP, 2}}), rec({{Char::STEP, 5}}), "nearer first"},
        {&Char::CompareLandsFee, rec({{Char::FEE, 900}, {Char::LANDS, 1}}),
         rec({{Char::FEE, 800}, {Char::LANDS, 9}}), "higher fee first"},
        {&Char::CompareLandsFee, rec({{Char::FEE, 800}, {Char::LANDS, 3}}),
         rec({{Char::FEE, 800}, {Char::LANDS, 2}}), "equal fee: more lands"},
        {&Char::CompareStreetOwnRate, rec({{Char::RATE, 0.5f}, {Char::ABLEADD, 0}}),
         rec({{Char::RATE, 0.25f}, {Char::ABLEADD, 5}}), "larger share first"},
        {&Char::CompareStreetOwnRate, rec({{Char::RATE, 0.5f}, {Char::ABLEADD, 3}}),
         rec({{Char::RATE, 0.5f}, {Char::ABLEADD, 1}}), "equal share: more floors to add"},
        {&Char::CompareTallest, rec({{Char::FLOOR, 4}, {Char::LANDPROPERTY, 1}}),
         rec({{Char::FLOOR, 3}, {Char::LANDPROPERTY, 99}}), "taller first"},
        {&Char::CompareTallest, rec({{Char::FLOOR, 4}, {Char::LANDPROPERTY, 50}}),
         rec({{Char::FLOOR, 4}, {Char::LANDPROPERTY, 10}}), "equal floors: worth more"},
        {&Char::CompareCards, rec({{Char::CARDS, 7}}), rec({{Char::CARDS, 2}}), "more cards"},
        {&Char::CompareLandProperty, rec({{Char::PROPERTY, 10}, {Char::OWNLAND, 0}}),
         rec({{Char::PROPERTY, 9}, {Char::OWNLAND, 8}}), "richer first"},
        {&Char::CompareLandProperty, rec({{Char::PROPERTY, 10}, {Char::OWNLAND, 2}}),
         rec({{Char::PROPERTY, 10}, {Char::OWNLAND, 1}}), "equal worth: more lands"},
        {&Char::CompareCash, rec({{Char::MONEY, 5}}), rec({{Char::MONEY, -5}}), "more cash"},
        {&Char::CompareOwnland, rec({{Char::OWNLAND, 3}}), rec({{Char::OWNLAND, 1}}), "lands"},
        {&Char::CompareBuildFee, rec({{Char::FEE, 3}}), rec({{Char::FEE, 1}}), "fee"},
        {&Char::ComparerProperty, rec({{Char::PROPERTY, 3}}), rec({{Char::PROPERTY, 1}}), "worth"},
        {&Char::CompareBuildtypeStep, rec({{Char::BUILDTYPE, 5}, {Char::STEP, 9}}),
         rec({{Char::BUILDTYPE, 4}, {Char::STEP, 1}}), "larger kind first"},
        {&Char::CompareBuildtypeStep, rec({{Char::BUILDTYPE, 5}, {Char::STEP, 1}}),
         rec({{Char::BUILDTYPE, 5}, {Char::STEP, 2}}), "equal kind: nearer"},
        {&Char::ComparePriceFloor, rec({{Char::LANDPRICE, 9}, {Char::FLOOR, 0}}),
         rec({{Char::LANDPRICE, 8}, {Char::FLOOR, 5}}), "dearer first"},
        {&Char::ComparePriceFloor, rec({{Char::LANDPRICE, 9}, {Char::FLOOR, 2}}),
         rec({{Char::LANDPRICE, 9}, {Char::FLOOR, 1}}), "equal price: taller"},
        {&Char::CompareBoomDamage, rec({{Char::LANDPROPERTY, 0}, {Char::ENEMYLANDPROPERTY, 1}}),
         rec({{Char::LANDPROPERTY, 5}, {Char::ENEMYLANDPROPERTY, 99}}), "less own harm first"},
        {&Char::CompareBoomDamage, rec({{Char::LANDPROPERTY, 5}, {Char::ENEMYLANDPROPERTY, 9}}),
         rec({{Char::LANDPROPERTY, 5}, {Char::ENEMYLANDPROPERTY, 3}}),
         "equal own harm: more rival harm"},
        {&Char::CompareStockCost, rec({{Char::STOCKCOST, 2.5f}}), rec({{Char::STOCKCOST, 2.25f}}),
         "dearer holding"},
        {&Char::CompareStockBuy, rec({{Char::PROPERTY, 2}}), rec({{Char::PROPERTY, 1}}), "value"},
        {&Char::CompareLandsFeeFloor, rec({{Char::MYLANDS, 2}, {Char::FEE, 1}, {Char::FLOOR, 0}}),
         rec({{Char::MYLANDS, 1}, {Char::FEE, 9}, {Char::FLOOR, 9}}), "own lands first"},
        {&Char::CompareLandsFeeFloor, rec({{Char::MYLANDS, 2}, {Char::FEE, 5}, {Char::FLOOR, 0}}),
         rec({{Char::MYLANDS, 2}, {Char::FEE, 4}, {Char::FLOOR, 9}}), "then fee"},
        {&Char::CompareLandsFeeFloor, rec({{Char::MYLANDS, 2}, {Char::FEE, 5}, {Char::FLOOR, 3}}),
         rec({{Char::MYLANDS, 2}, {Char::FEE, 5}, {Char::FLOOR, 2}}), "then floor"},
        // Numbers compare by value whatever their kind: an int above a float.
        {&Char::CompareStockCost, rec({{Char::STOCKCOST, 3}}), rec({{Char::STOCKCOST, 2.5f}}),
         "int against float"},
        // A missing key sorts after every number, in either direction.
        {&Char::CompareStep, rec({{Char::STEP, 100}}), rec({}), "missing after, ascending"},
        {&Char::CompareCash, rec({{Char::MONEY, -1000}}), rec({}), "missing after, descending"},
        {&Char::CompareLandsFee, rec({{Char::FEE, 5}, {Char::LANDS, 0}}), rec({{Char::FEE, 5}}),
         "a record without lands goes after at an equal fee"},
    };
    for (const Case& c : cases) {
        // Checked both ways round, as a comparator that ignored its arguments and returned -1
        // would pass the first check alone.
        EXPECT_LT(c.compare(c.first, c.second), 0) << c.what;
        EXPECT_GT(c.compare(c.second, c.first), 0) << c.what;
    }
    // Equal on every key: equal in either order.
    const Record a = rec({{Char::FEE, 5}, {Char::LANDS, 2}, {Char::PLAYERID, 1}});
    // Differs from the record above only in the player id. The id is not a ranking key, so the two
    // tie and the sort must keep their order.
    const Record b = rec({{Char::FEE, 5}, {Char::LANDS, 2}, {Char::PLAYERID, 4}});
    EXPECT_EQ(Char::CompareLandsFee(a, b), 0);
    EXPECT_EQ(Char::CompareLandsFee(b, a), 0);
    // Extremes do not overflow.
    const Record big = rec({{Char::MONEY, std::numeric_limits<std::int32_t>::max()}});
    // The difference between these two values does not fit in 32 bits, so a comparator that
    // subtracted them as ints could get the wrong sign.
    const Record small = rec({{Char::MONEY, std::numeric_limits<std::int32_t>::min()}});
    EXPECT_LT(Char::CompareCash(big, small), 0);
}

// A direction of true means ascending and false descending. The two records disagree, x having the
// lower fee but the higher floor, so the result shows which key was used first and in which
// direction.
TEST(CharAiRank, ComparebyKeysTakesTheKeysInOrder) {
    const Record x = rec({{Char::FEE, 1}, {Char::FLOOR, 5}});
    const Record y = rec({{Char::FEE, 2}, {Char::FLOOR, 1}});
    // Without keys there is nothing to tell the records apart, so they tie.
    EXPECT_EQ(Char::ComparebyKeys(x, y, {}, {}), 0);
    // Fee descending: 2 goes before 1, so x comes after y, and the floor is never reached.
    EXPECT_GT(Char::ComparebyKeys(x, y, {Char::FEE, Char::FLOOR}, {false, false}), 0);
    EXPECT_LT(Char::ComparebyKeys(x, y, {Char::FEE, Char::FLOOR}, {true, false}), 0);
    // With the floor first, 5 goes before 1 and x leads, although its fee is lower.
    EXPECT_LT(Char::ComparebyKeys(x, y, {Char::FLOOR, Char::FEE}, {false, false}), 0);
    // Only keys with a direction count.
    EXPECT_EQ(Char::ComparebyKeys(x, y, {Char::MONEY, Char::FEE}, {false}), 0);
    // A text or a land under a key is not a number: it sorts as absent would.
    const Record text = rec({{Char::POINT, std::string("3,4")}, {Char::FEE, 1}});
    // The fee differs too but is not among the keys below, so only the text against the number can
    // decide.
    const Record num = rec({{Char::POINT, 1}, {Char::FEE, 9}});
    EXPECT_GT(Char::ComparebyKeys(text, num, {Char::POINT}, {true}), 0);
}

// Every comparator is a strict weak order on records with the keys present, absent,
// non-numeric or NaN: irreflexive, antisymmetric, and both "goes first" and "equal" are
// transitive (what std::stable_sort needs).
TEST(CharAiRank, EveryComparatorIsAStrictWeakOrder) {
    // The keys the comparators rank by. A key missing from this list would be absent from every
    // record, and its comparator would see nothing but ties on it.
    const char* keys[] = {
        Char::STEP,   Char::FEE,          Char::LANDS,     Char::RATE,      Char::ABLEADD,
        Char::FLOOR,  Char::LANDPROPERTY, Char::CARDS,     Char::PROPERTY,  Char::OWNLAND,
        Char::MONEY,  Char::BUILDTYPE,    Char::LANDPRICE, Char::STOCKCOST, Char::ENEMYLANDPROPERTY,
        Char::MYLANDS};
    // A fixed seed gives the same pool on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::vector<Record> pool;
    // Forty records make 64000 triples for each comparator, enough to mix the kinds of value while
    // the triple loop stays quick.
    for (int i = 0; i < 40; ++i) {
        Record r;
        for (const char* k : keys) {
            // Six equal chances: absent, float, NaN and text take one each, and the default takes
            // the remaining two for ints.
            switch (gen() % 6) {
                case 0:
                    break;  // absent
                case 1:
                    // Gives 0, 0.5 or 1, which overlaps the ints -1 to 1 below. An int and a float
                    // can therefore tie, and ties are frequent enough to test the second keys.
                    r.set(k, static_cast<float>(gen() % 3) * 0.5f);
                    break;
                case 2:
                    // NaN is neither less nor greater than any number. Compared plainly it would
                    // tie with both 1 and 2, which do not tie with each other, and equality would
                    // no longer be transitive.
                    r.set(k, std::numeric_limits<float>::quiet_NaN());
                    break;
                case 3:
                    r.set(k, std::string("x"));
                    break;
                default:
                    // The cast comes before the subtraction; in unsigned arithmetic 0 - 1 would
                    // wrap round to a huge value.
                    r.set(k, static_cast<std::int32_t>(gen() % 3) - 1);
            }
        }
        pool.push_back(r);
    }
    for (const Named& c : kComparators) {
        for (const Record& x : pool) {
            // A record must tie with itself, even when its value is NaN or a text.
            ASSERT_EQ(c.compare(x, x), 0) << c.name;
            for (const Record& y : pool) {
                // Swapping the arguments must turn the sign round, and a tie must stay a tie.
                ASSERT_EQ(sign(c.compare(x, y)), -sign(c.compare(y, x))) << c.name;
                for (const Record& z : pool) {
                    const int xy = sign(c.compare(x, y)), yz = sign(c.compare(y, z));
                    const int xz = sign(c.compare(x, z));
                    // If x goes before y and y before z, x must go before z.
                    if (xy < 0 && yz < 0) {
                        ASSERT_LT(xz, 0) << c.name;
                    }
                    // Ties must carry over as well. A sort relies on tied records forming groups,
                    // and a value that ties with two unequal ones would break them.
                    if (xy == 0 && yz == 0) {
                        ASSERT_EQ(xz, 0) << c.name;
                    }
                }
            }
        }
    }
}

TEST(CharAiRank, TheSortKeepsTiesInGatheringOrder) {
    std::vector<Record> v;
    const int steps[] = {3, 1, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i) v.push_back(rec({{Char::STEP, steps[i]}, {Char::PLAYERID, i}}));
    // Has no step, so it must go behind every record with one, whatever the distance.
    v.push_back(rec({{Char::PLAYERID, 6}}));  // no distance: last
    // Put in at the front, so of the two records without a step, 7 was gathered before 6. Their
    // order in the result then can't come from sorting by id.
    v.insert(v.begin(), rec({{Char::PLAYERID, 7}}));
    Char::sortRanking(v, &Char::CompareStep);
    std::vector<int> order;
    for (const Record& r : v) order.push_back(r.intValue(Char::PLAYERID));
    // Step 1 belongs to 1, 3 and 5, step 2 to 2, and step 3 to 0 and 4, each group in its
    // gathering order. Then come 7 and 6, which have no step.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 2, 0, 4, 7, 6}));
}

TEST(CharAiRank, RecordValuesReadBackByKind) {
    Record r;
    // set returns the record, so calls can be chained.
    r.set(Char::FEE, 3).set(Char::RATE, 0.5f).set(Char::POINT, std::string("1,2"));
    r.set(Char::FEE, 4);  // replaces
    EXPECT_EQ(r.intValue(Char::FEE), 4);
    // The stored value is a float, so the fallback passed in comes back, not a rounded 0.5.
    EXPECT_EQ(r.intValue(Char::RATE, -1), -1);  // a float is not an int value
    // number accepts floats as well as ints, and 0.5 is exact in binary, so a plain comparison
    // will do.
    EXPECT_EQ(r.number(Char::RATE), 0.5);
    // A text gives an empty result, not zero, so it can't be mistaken for a real value of 0.
    EXPECT_FALSE(r.number(Char::POINT));
    // Neither this key nor the two below were set; a missing entry reads back as a null pointer,
    // which callers must check.
    EXPECT_EQ(r.land(Char::BUILDDATA), nullptr);
    EXPECT_EQ(r.figure(Char::NPCID), nullptr);
    EXPECT_EQ(r.find(Char::MONEY), nullptr);
    // The text of a key can differ from the name of its constant, so the exact spelling is fixed
    // here.
    EXPECT_EQ(std::string(Char::LANDPROPERTY), "landValue");
    EXPECT_EQ(std::string(Char::RATE), "ownrate");
}
