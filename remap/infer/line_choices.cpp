/*
 * Finds, for each line of a wiring, the single change that would alter the fewest bytes of the
 * chip, and builds the wiring that such a change gives. AddressChoices gathers the exchanges worth
 * trying, has AddressExchanges count them in one batch, then reads the counts back from its cache;
 * DataChoices needs just a table of byte values. The two Alternative functions apply a choice, and
 * expect the wiring it was computed from, because they look up the exchange partner by the line or
 * pin it names.
 */
#include "line_choices.h"

#include "line_exchanges.h"

#include <algorithm>
#include <future>

namespace ravelpin {

size_t AddressExchanges::Changes(int i, int j, bool mirrored)
{
    // Exchanging i with j is the same as exchanging j with i, so both orders share one entry.
    const auto key = Key(i, j, mirrored);
    const auto known = changes_.find(key);
    if (known != changes_.end())
        return known->second;
    return changes_[key] = AddressExchangeChanges(seen_, i, j, mirrored);
}

void AddressExchanges::CountAll(const std::vector<std::tuple<int, int, bool>>& exchanges)
{
    std::vector<std::tuple<int, int, bool>> wanted;
    for (const auto& [i, j, mirrored] : exchanges)
        if (!changes_.count(Key(i, j, mirrored)))
            wanted.push_back(Key(i, j, mirrored));
    // Two pins often name each other as nearest, so sorting and removing repeats saves a full read
    // of the image for each.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<size_t> counts(wanted.size());
    // One thread takes the even places and the other the odd ones, so they never write the same
    // element of counts and need no lock.
    const auto count = [&](size_t first) {
        for (size_t n = first; n < wanted.size(); n += 2)
            counts[n] = AddressExchangeChanges(seen_, std::get<0>(wanted[n]),
                                               std::get<1>(wanted[n]), std::get<2>(wanted[n]));
    };
    auto second = std::async(std::launch::async, count, size_t{1});
    count(0);
    // Waits for the second thread, and passes on its exception if it had one, before the counts
    // are read. The map is changed only after this, by the calling thread alone.
    second.get();
    for (size_t n = 0; n < wanted.size(); ++n)
        changes_[wanted[n]] = counts[n];
}

std::vector<LineChoice> AddressChoices(const BoardWiring& wiring, const LineDifferences& seen,
                                       AddressExchanges& exchanges)
{
    const auto n = static_cast<size_t>(wiring.lines);
    // Per pin, the two lines whose counts come nearest its own; their
    // exchanges are counted all at once.
    std::vector<std::vector<int>> nearest(n);
    std::vector<std::tuple<int, int, bool>> wanted;
    for (size_t k = 0; k < n; ++k) {
        const int i = wiring.address[k];
        if (i < 0)
            continue;
        std::vector<int>& others = nearest[k];
        for (int other = 0; other < wiring.lines; ++other)
            if (other != i)
                others.push_back(other);
        const auto nearer = [&](int a, int b) {
            const auto& row = seen.bits[static_cast<size_t>(i)];
            return RowDistance(row, seen.bits[static_cast<size_t>(a)]) <
                   RowDistance(row, seen.bits[static_cast<size_t>(b)]);
        };
        // With fewer than three lines there are not two others to try.
        const size_t tried = std::min<size_t>(2, others.size());
        std::partial_sort(others.begin(), others.begin() + static_cast<ptrdiff_t>(tried),
                          others.end(), nearer);
        others.resize(tried);
        for (const int other : others)
            for (bool mirrored : {false, true})
                wanted.emplace_back(i, other, mirrored);
    }
    exchanges.CountAll(wanted);

    std::vector<LineChoice> choices;
    for (size_t k = 0; k < n; ++k) {
        const int i = wiring.address[k];
        // The empty entry keeps choices[k] belonging to pin k.
        if (i < 0) {
            choices.emplace_back();
            continue;
        }
        const bool inverted = wiring.AddressInverted(k);
        // Flipping the inverter swaps the two bytes of each pair along the line, so a pair that
        // differs counts twice: 5 such pairs change 10 bytes.
        LineChoice best{i, !inverted, 2 * static_cast<size_t>(seen.pairs[static_cast<size_t>(i)]), {}};
        for (const int other : nearest[k])
            for (bool mirrored : {false, true}) {
                const size_t changes = exchanges.Changes(i, other, mirrored);
                // On a tie the earlier candidate stays: the flipped inverter first, then the
                // nearer line, straight before mirrored.
                if (changes < best.changes)
                    best = {other, inverted != mirrored, changes, {}};
            }
        choices.push_back(best);
    }
    return choices;
}

std::array<LineChoice, 8> DataChoices(const BoardWiring& wiring,
                                      const std::array<size_t, 256>& values, size_t size)
{
    std::array<LineChoice, 8> choices;
    for (size_t j = 0; j < 8; ++j) {
        const bool inverted = wiring.DataInverted(j);
        // Inverting a data line changes a bit in each byte, hence the whole size; an exchange must
        // change fewer bytes to replace it.
        choices[j] = {wiring.data[j], !inverted, size, {}};
        for (size_t other = 0; other < 8; ++other)
            for (bool mirrored : {false, true}) {
                if (other == j)
                    continue;
                const size_t changes = DataExchangeChanges(values, static_cast<int>(j),
                                                           static_cast<int>(other), mirrored);
                // Data inverters are indexed by line, address inverters by pin. The pin taken over
                // therefore brings the other line's inverter setting with it, flipped when
                // mirrored.
                const bool otherInverted = wiring.DataInverted(other);
                if (changes < choices[j].changes)
                    choices[j] = {wiring.data[other], otherInverted != mirrored, changes, {}};
            }
    }
    return choices;
}

BoardWiring AddressAlternative(BoardWiring wiring, size_t k, const LineChoice& choice)
{
    const bool inverted = wiring.AddressInverted(k);
    if (choice.line == wiring.address[k]) {
        wiring.SetAddressInverted(k, !inverted);
        return wiring;
    }
    // Finds the pin that now receives the chosen line, the partner in the exchange.
    const auto k2 = static_cast<size_t>(
        std::find(wiring.address.begin(), wiring.address.end(), choice.line) -
        wiring.address.begin());
    if (k2 == wiring.address.size()) {
        // A line no pin receives, beside a held pin: it takes this pin.
        wiring.address[k] = choice.line;
        wiring.SetAddressInverted(k, choice.inverted);
        return wiring;
    }
    std::swap(wiring.address[k], wiring.address[k2]);
    if (choice.inverted != inverted) {
        wiring.SetAddressInverted(k, !wiring.AddressInverted(k));
        wiring.SetAddressInverted(k2, !wiring.AddressInverted(k2));
    }
    return wiring;
}

BoardWiring DataAlternative(BoardWiring wiring, size_t j, const LineChoice& choice)
{
    const bool inverted = wiring.DataInverted(j);
    if (choice.line == wiring.data[j]) {
        wiring.SetDataInverted(j, !inverted);
        return wiring;
    }
    const auto other = static_cast<size_t>(
        std::find(wiring.data.begin(), wiring.data.end(), choice.line) - wiring.data.begin());
    // Recovers whether the exchange was mirrored, undoing the sum in DataChoices; it must be read
    // before the inverters are overwritten. If j is straight, the other line inverted and the
    // choice straight, it was mirrored, and the other line ends inverted.
    const bool mirrored = wiring.DataInverted(other) != choice.inverted;
    std::swap(wiring.data[j], wiring.data[other]);
    wiring.SetDataInverted(j, choice.inverted);
    wiring.SetDataInverted(other, inverted != mirrored);
    return wiring;
}

} // namespace ravelpin
