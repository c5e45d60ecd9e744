/*
 * One process-wide hook set, made on first use; reset empties it.
 */
#include "DataHooks.h"

namespace dayloom {

DataHooks &DataHooks::instance()
{
    static DataHooks hooks;
    return hooks;
}

void DataHooks::reset() { instance() = DataHooks {}; }

} // namespace dayloom
