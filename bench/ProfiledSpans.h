// Lets a profiler sample only the spans a benchmark times. With the
// environment variables VAKO_PERF_CTL and VAKO_PERF_ACK naming the two
// fifos of `perf record -D -1 --control fifo:CTL,ACK`, each span between
// Begin and End is recorded and nothing else (the untimed work around the
// timed keys would otherwise drown them). Without them both calls do nothing.
#pragma once

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

class ProfiledSpans {
public:
    ProfiledSpans()
    {
        const char* control = std::getenv("VAKO_PERF_CTL");
        const char* ack = std::getenv("VAKO_PERF_ACK");
        if (!control || !ack)
            return;
        m_control = open(control, O_WRONLY);
        m_ack = open(ack, O_RDONLY);
    }
    ~ProfiledSpans()
    {
        if (m_control >= 0)
            close(m_control);
        if (m_ack >= 0)
            close(m_ack);
    }
    ProfiledSpans(const ProfiledSpans&) = delete;
    ProfiledSpans& operator=(const ProfiledSpans&) = delete;

    void Begin() { Send("enable\n", 7); }
    void End() { Send("disable\n", 8); }

private:
    // Waits for the profiler's answer, so that the span starts (or ends)
    // only once sampling really did.
    void Send(const char* command, size_t length)
    {
        if (m_control < 0 || m_ack < 0)
            return;
        if (write(m_control, command, length) < 0)
            return;
        char answer[8];
        if (read(m_ack, answer, sizeof answer) < 0)
            return;
    }

    int m_control = -1;
    int m_ack = -1;
};
