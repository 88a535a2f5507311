#pragma once

namespace TarvoGames::Internal::DataBank {

// The process-wide slot of the one service of type T: empty until Set, then the last service set. The
// service is an asset and lives for the process, so the slot holds it by pointer.
template <typename T>
class ServiceProvider {
public:
    static void Set(T* service) { Slot() = service; }
    // The service, or nullptr while none is set.
    static T* Value() { return Slot(); }
    static bool TryGetValue(T*& out) {
        out = Slot();
        return out != nullptr;
    }

private:
    static T*& Slot() {
        static T* m_value = nullptr;
        return m_value;
    }
};

}  // namespace TarvoGames::Internal::DataBank
