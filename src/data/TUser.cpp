/*
 * Holds the logged-in operator. Converts it to and from the four-text packet that the permission
 * tests pass around.
 */
#include "TUser.h"

#include "Permissions.h"

TUser CurUser;

VariantArray TUser::ToOle() const {
    return VariantArray{ID, Name, Pass, QuanXian};
}

void TUser::FromOle(const VariantArray &packet) {
    if (!packet.isArray() || packet.count() != 4) {
        *this = TUser();
        return;
    }
    const int low = packet.lowBound();
    ID = packet.at(low).toString();
    Name = packet.at(low + 1).toString();
    Pass = packet.at(low + 2).toString();
    QuanXian = packet.at(low + 3).toString();
}

bool TUser::GetQuanXian(quint8 n) const {
    if (n == 0 || n > Permissions::Count)
        return false;
    if (n == Permissions::NoneNeeded)
        return true;
    // Example: n 5 needs a QuanXian of at least five characters with '1' at index 4. A shorter
    // string refuses.
    return QuanXian.size() >= n && QuanXian[n - 1] == u'1';
}
