// Keeps the support archive non-empty until the first module lands.
