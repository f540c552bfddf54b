// Box2D times every step, its islands and its time-of-impact passes with b2Timer, only to fill the
// b2Profile that b2World::GetProfile hands out, which nothing in the game reads. On Linux each of
// those timers is a gettimeofday call: about a tenth of a frame's processor time in a solver
// candidate on this kind of machine. The library calls its timers through the dynamic linker, so
// these definitions, exported from the game's executable, stand in for them there; tests and
// benchmarks link without this file and keep the library's own. Nothing may rely on b2Profile.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
