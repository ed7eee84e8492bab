#include <cstdio>

int main() {
    std::puts("zindohop: engine not built yet");
    return 0;
}
