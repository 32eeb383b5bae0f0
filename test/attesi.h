// Che cosa deve scrivere il programma: i suoi testi e i quozienti, calcolati
// qui in modo indipendente dal programma.
#pragma once

#include <cstdint>
#include <string>

inline const std::string D = "Inserisci il DIVIDENDO: ";
inline const std::string V = "Inserisci il DIVISORE (non nullo): ";
std::string divisori(int volte);
// Tante righe "0\n": divisori che il programma rifiuta.
std::string divisori_nulli(int volte);
std::string risultati(const std::string &quoziente);
std::string non_numero(const std::string &nome);
std::string terminato(const std::string &nome);

// "%.2f" di x / y in singola precisione, come lo scrive il programma provato.
std::string quoziente_atteso(float x, float y);

// Un decimale vicino al punto medio fra due float vicini, m * 2^e e (m + 1) * 2^e
// (2^23 <= m < 2^24, 1 <= e <= 39: il punto medio e' un intero di 64 bit).
// Un solo arrotondamento lo porta a `letto`; due (prima in double) possono no.
enum class Verso { Esatto, Sopra, Sotto };
struct PuntoMedio {
    std::string parola;
    float letto;
};
PuntoMedio punto_medio(std::uint32_t m, int e, Verso verso, bool negativo);
