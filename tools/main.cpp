#include <cstdio>
#include <cstring>

// Editor-time tools of the game, one sub-command each.
int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: quorvale-tools <command>\n(no commands yet)");
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "quorvale-tools: unknown command '%s'\n", argv[1]);
    return 2;
}
