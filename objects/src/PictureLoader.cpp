/*
 * Keeps one program-wide picture loader in an atomic pointer; installing another returns the
 * previous one.
 */
#include "objects/PictureLoader.h"

#include <atomic>

namespace kartello {

namespace {
std::atomic<PictureLoader*> installed{nullptr};
}  // namespace

PictureLoader* Pictures() { return installed.load(); }

PictureLoader* SetPictureLoader(PictureLoader* loader) { return installed.exchange(loader); }

}  // namespace kartello
