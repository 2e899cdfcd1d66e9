#pragma once

#include "disc/DiscPlan.h"

#include <QString>
#include <iterator>

// The disc window's capacity list, in order; after them comes "Bytes:", which takes a number.
struct CapacityChoice {
    QString text;
    qint64 bytes;
};
inline const CapacityChoice kCapacities[] = {
    {QStringLiteral("DVD-5, single layer (4.7 GB)"), kSingleLayerDvdBytes},
    {QStringLiteral("DVD-9, dual layer (8.5 GB)"), kDualLayerDvdBytes},
    {QStringLiteral("Mini DVD, 8 cm (1.46 GB)"), kMiniDvdBytes},
};
inline constexpr int kBytesCapacityIndex = int(std::size(kCapacities));
