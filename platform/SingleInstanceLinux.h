#pragma once

#include "SingleInstance.h"

#include <string>

// The claim is an flock on a lock file named after the name, in a folder of
// the user's own: "/tmp/solvane-<uid>", the same in every environment, as
// tmux keeps its sockets.
std::string UserLockFolder();

// Claims the name in the given folder, creating it (0700) when missing. A
// folder that is not a real directory of this user that only this user can
// write to, or a lock file that is a symbolic link or not a plain file of
// this user, is refused. When the folder or the file cannot be made at all,
// the claim is Unguarded.
SingleInstanceClaim ClaimSingleInstanceIn(const std::string& folder, const std::string& name);
