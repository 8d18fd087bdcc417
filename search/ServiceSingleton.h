// The search library's services are singletons of one export call:
// GetInstance makes the service on first use, Release deletes it and clears
// the pointer, so the next call starts with a new one.
#pragma once

template <class Service>
class CServiceSingleton {
public:
    static Service* GetInstance()
    {
        if (!s_instance)
            s_instance = new Service;
        return s_instance;
    }
    // The call's service; null when none was made.
    static Service* Existing() { return s_instance; }
    static void Release()
    {
        delete s_instance;
        s_instance = nullptr;
    }

private:
    static inline Service* s_instance = nullptr;
};
