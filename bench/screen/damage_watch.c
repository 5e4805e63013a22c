// Prints every damage on the root window: "<CLOCK_MONOTONIC ns> x y w h".
#include <X11/Xlib.h>
#include <stdio.h>
#include <time.h>
typedef XID Damage;
// The field order and types must match the library's event, because the loop casts a plain XEvent
// to this struct.
typedef struct { int type; unsigned long serial; Bool send_event; Display* display; Drawable drawable;
  Damage damage; int level; Bool more; Time timestamp; XRectangle area; XRectangle geometry; } XDamageNotifyEvent;
Bool XDamageQueryExtension(Display*, int*, int*);
Damage XDamageCreate(Display*, Drawable, int);
void XDamageSubtract(Display*, Damage, XID, XID);
int main(void) {
  Display* d = XOpenDisplay(NULL); if (!d) return 1;
  int ev, er; if (!XDamageQueryExtension(d, &ev, &er)) return 2;
  // At this level each damage arrives as its own event, without the earlier ones being cleared
  // first.
  Damage dm = XDamageCreate(d, DefaultRootWindow(d), 0 /*RawRectangles*/);
  (void)dm; XFlush(d);
  // Flushed so that a reader on a pipe learns at once that watching has begun.
  printf("ready\n"); fflush(stdout);
  for (;;) { XEvent e; XNextEvent(d, &e);
    if (e.type == ev + 0) { XDamageNotifyEvent* n = (XDamageNotifyEvent*)&e;
      struct timespec ts; clock_gettime(CLOCK_MONOTONIC, &ts);
      // Seconds and nanoseconds become one number: 12 s and 5 ns print as 12000000005.
      printf("%lld %d %d %d %d\n", (long long)ts.tv_sec*1000000000LL+ts.tv_nsec, n->area.x, n->area.y, n->area.width, n->area.height);
      fflush(stdout); } }
}
