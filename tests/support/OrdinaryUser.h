// Runs file access as an ordinary user while the object lives, so that a
// read-only folder refuses writes also when the tests run as root (whose
// access checks would let every write through). Only this thread is changed.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

class OrdinaryUser {
public:
    static constexpr unsigned kNobody = 65534;

    OrdinaryUser() : uid_(setfsuid(kNobody)), gid_(setfsgid(kNobody)) {}
    ~OrdinaryUser() {
        setfsgid(gid_);
        setfsuid(uid_);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether the change took: setfsuid with an invalid id answers the current one.
    static bool Active() { return static_cast<unsigned>(setfsuid(static_cast<uid_t>(-1))) == kNobody; }

private:
    int uid_;
    int gid_;
};
