// number_words.h: the rule that turns a number into the recordings that
// speak it. The game says its numbers by it, and the sound-pack tool tells
// pack makers which words a number needs.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace zindrel {

// The number words that speak `number`, in order: "7"; "40", "5";
// "1", "hundred"; "3", "hundred", "and", "40", "5"; "2", "thousand",
// "3", "hundred". A number of 20 or less (negatives included), or a whole
// ten up to 90, is one word, its decimal text. From a million up, and for
// negatives, there are no recordings: the list is the decimal text alone.
std::vector<std::string> getnumbers(int number);

// As above, for a pack that also holds recordings of whole numbers: each
// number of `whole` from 21 to 99 that is not a whole ten, and 100, is said
// as its own one word ("45"; "100"), on its own and as the rest of a larger
// number, so that languages which put units before tens, or count by
// twenties, can be recorded. Other members of `whole` change nothing.
std::vector<std::string> getnumbers(int number, const std::set<int>& whole);

// The numbers that a pack with the entries `entries` ("45.dat", ...) holds
// as one recording each, for getnumbers: "21.dat" to "99.dat" other than the
// whole tens, and "100.dat". Names with leading zeros do not count.
std::set<int> whole_numbers(const std::vector<std::string>& entries);

}  // namespace zindrel
