#pragma once
// The design trees of the ship classes, the escape pod and the star port.
#include <map>
#include <memory>
#include <string>

#include "art/ships/spec.h"

namespace data {

using SpecMap = std::map<std::string, std::shared_ptr<const art::ships::Spec>>;

// Class key to design, 14 entries; built on first use and never changed.
const SpecMap& SHIP_SPECS();
// The star port's design.
const std::shared_ptr<const art::ships::Spec>& STARPORT_SPEC();

}  // namespace data
