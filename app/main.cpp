// Entry point (work in progress: the driver lands with the foundation).
int main() { return 0; }
