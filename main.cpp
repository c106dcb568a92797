#include <cstdio>

int main() {
    std::puts("Kavitar 1.0.0");
    return 0;
}
