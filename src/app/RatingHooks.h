#pragma once

namespace dayloom {

// Where the store-rating requests of the folders below the app reach the
// rating service: the routine editor's request after the first routine and
// the lesson's rating page (whether it may be asked, for the signed-in
// account, and the request itself).
struct RatingHooks {
    static void install();
};

} // namespace dayloom
