/*
 * Reads a dividend and a divisor, asking again while the divisor is zero, and prints what Dividi
 * leaves in quoz and resto, both 0 at first.
 */
#include <cstdio>

void Dividi(int a, int b, int *q, int *r);

int main()
{
    int x, y, quoz = 0, resto = 0;
    std::printf("Inserisci il DIVIDENDO: ");
    if (std::scanf("%d", &x) != 1)
        return 1;
    do {
        std::printf("Inserisci il DIVISORE (non nullo): ");
        if (std::scanf("%d", &y) != 1)
            return 1;
    } while (y == 0);
    Dividi(x, y, &quoz, &resto);
    std::printf("%d diviso %d: quoziente %d, resto %d\n", x, y, quoz, resto);
    return 0;
}

void Dividi(int a, int b, int *q, int *r)
{
    // qui il corpo della procedura
}
