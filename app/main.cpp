#include <cstdio>

int main()
{
    std::puts("Quorvale");
    return 0;
}
