/* The single-precision trigonometry every part of the game steps with, the physics library's
 * included. The C libraries of the desktop and of the web build each round sinf, atan2f and the
 * others their own way, so the same ride drifted apart in the last bit within two frames. Each
 * function here is its double version rounded once to float: both libraries compute those to well
 * within a double's last bit, so the float results agree everywhere a ride can go.
 *
 * The desktop executable exports these names, so the shared physics library resolves its calls to
 * them instead of to the system's (see the link options in CMakeLists.txt). */
#include <math.h>

float sinf(float x) { return (float)sin((double)x); }
float cosf(float x) { return (float)cos((double)x); }
float tanf(float x) { return (float)tan((double)x); }
float asinf(float x) { return (float)asin((double)x); }
float acosf(float x) { return (float)acos((double)x); }
float atanf(float x) { return (float)atan((double)x); }
float atan2f(float y, float x) { return (float)atan2((double)y, (double)x); }

/* The compiler merges a sinf and a cosf of the same angle into one sincosf call. */
void sincosf(float x, float *s, float *c)
{
    *s = (float)sin((double)x);
    *c = (float)cos((double)x);
}
