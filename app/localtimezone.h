#pragma once

// With TZ unset, the C library checks /etc/localtime again at every local-time
// conversion; a million readings' times then cost seconds in file-system
// calls alone. Naming the same file in TZ once makes it read the zone once.
// The zone stays the system's; a TZ the user set is left alone.
void pinLocalTimeZone();
