// Placeholder driver; the real one replaces it.
int main () { return 0; }
