// Leaks a block and ends with 1, a status a program may end with of its
// own: under the leak checker it must end with the sanitizers' status.
#include <cstdlib>

int main()
{
    // Stored through a volatile pointer, the block is allocated; overwritten,
    // it is lost.
    void* volatile block = std::malloc(64);
    block = nullptr;
    return block ? 0 : 1;
}
