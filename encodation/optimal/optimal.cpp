#include "encodation/optimal/optimal.h"

#include "encodation/optimal/programme.h"
#include "sizes/symbol_sizes.h"

namespace ecc200 {

OptimalResult AppendOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                            std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData,
                            OptimalKernel kernel)
{
    const std::size_t prefix = out.size();
    const std::size_t firstSegment = segments ? segments->size() : 0;
    const auto restore = [&] {
        out.resize(prefix);
        if (segments)
            segments->erase(segments->begin() + static_cast<std::ptrdiff_t>(firstSegment), segments->end());
    };
    optimal::Programme programme(input, forced, static_cast<int>(prefix), endOfData, kernel);
    programme.Run();
    for (std::size_t index = 0; index < capacities.size(); ++index) {
        const int capacity = capacities[index];
        const optimal::Final best = programme.Best(capacity);
        if (best.cost >= optimal::Reach)
            continue;
        restore();
        const std::span<const PlannedSegment> plan = programme.Plan(best);
        if (segments)
            segments->reserve(firstSegment + plan.size());
        // A forced scheme's path may end where its room does not allow; a larger size then.
        if (!WritePlan(input, plan, capacity, endOfData, out, segments))
            continue;
        return {static_cast<int>(index), static_cast<int>(out.size())};
    }
    restore();
    return {};
}

OptimalResult EncodeOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                            std::vector<std::uint8_t>& out, std::vector<Segment>* segments)
{
    const OptimalResult result = AppendOptimal(input, capacities, forced, out, segments, true);
    if (result.capacityIndex >= 0)
        PadToCapacity(out, capacities[static_cast<std::size_t>(result.capacityIndex)]);
    return result;
}

} // namespace ecc200
