#pragma once

#include <QString>

// A folder of this user's that nobody else can create files in, for the instance's lock and its
// command socket: the session's runtime folder; without one (or with one that others can write
// in, or that is not ours), a folder of our own in the user's cache, never a fixed name in the
// shared temporary folder, where another local user could plant a file first. Empty when
// neither is private.
QString PrivateRuntimeFolder();
