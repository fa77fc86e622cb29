/*
 * Checks the key of one sheet record against the declaration and establishment now held in the
 * program's global state, which must be filled in beforehand. The record is padded and cut into
 * views of sheet, letter, period, column and order number. Six steps then run one after another,
 * each choosing its tests by sheet number and recording an error per failed part. A failure does
 * not stop the later steps, so one record can leave several errors behind a single -1. The letter
 * rules stand apart in a table function that the steps use and that can also be asked about a bare
 * sheet code.
 */
#include "F_ImportarDeclaracao_ChaveTXT.h"

#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Carga.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <algorithm>

namespace F_ImportarDeclaracao {

namespace {

// Exact comparison, with no trimming or change of case: "1 " is not found in a set holding "1".
// Callers trim first where blanks may surround the value.
bool Em(QStringView valor, std::initializer_list<const char *> conjunto)
{
    for (const char *c : conjunto)
        if (valor == QLatin1String(c))
            return true;
    return false;
}

bool Entre(int n, int de, int ate) { return n >= de && n <= ate; }

// The sets are the program's own: each test is a few comparisons the
// compiler lays out, not a walk over a list, for every record.
template <int... conjunto>
bool Uma_De(int n)
{
    return ((n == conjunto) || ...);
}

// Character n (1-based) of a mask of periods; blank past its end.
QChar Periodo(const QString &mascara, int n)
{
    // Period 0 gives a blank, so a yearly record matches neither the '0' nor the '1' that the
    // callers look for in a mask.
    return n >= 1 && n <= mascara.size() ? mascara.at(n - 1) : QChar(u' ');
}

// The month is characters 3 and 4 of a day-and-month text: "3009" gives 9.
int Mes(const QString &ddmm) { return Numero_Texto(QStringView(ddmm).mid(2, 2)); }

bool So_Digitos(QStringView texto) { return Criticas::Classifica_Caracteres(texto) == Criticas::SoDigitos; }

// The parts of the key that every step reads: the texts are views of W, which
// the key holds for as long as it lives (a key is never copied).
struct tpChave
{
    QString W;
    int S = 0;          // sheet number
    QChar L;            // variant letter or blank
    int P = 0;          // period (characters 5-6)
    QStringView Ptxt;
    QStringView C;      // value column (characters 7-8)
    QStringView N;      // order number (characters 5-8)
};

// One object serves one record: falhou starts false and is never cleared, so a second record needs
// a new object.
class Critica
{
public:
    explicit Critica(const QString &registro)
    {
        // The padding makes the fixed positions below valid for a short record too. A longer
        // record is not cut, and the establishment's CNPJ, which runs past character 30, relies on
        // that.
        k.W = registro.leftJustified(30, QLatin1Char(' '));
        k.S = Numero_Texto(QStringView(k.W).mid(1, 2));
        k.L = k.W.at(3);
        k.Ptxt = QStringView(k.W).sliced(4, 2);
        // The number alone does not tell whether the text was made of digits, so the tests on P
        // are paired with one on Ptxt.
        k.P = Numero_Texto(k.Ptxt.trimmed());
        k.C = QStringView(k.W).sliced(6, 2);
        k.N = QStringView(k.W).sliced(4, 4);
    }

    // The steps share k and falhou but need no result from one another. A return inside a step
    // ends that step alone.
    int executa()
    {
        Passo_Periodo();
        Passo_Coluna();
        Passo_Variante();
        Passo_Subchave();
        Passo_Identificacao();
        Passo_Ultimo_Campo();
        return falhou ? -1 : 0;
    }

private:
    tpChave k;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    bool falhou = false;

    // The single way to fail a key: it records the error under the field's order number and sets
    // falhou, which executa turns into -1. With variante set, the record's identification is
    // written in upper case.
    void Pendencia(const char *codigo, int campo, bool variante = false)
    {
        const QString chave = variante ? Id_Registro.toUpper() : Id_Registro;
        grava_erro(QStringLiteral("2"), Sequencia_Registro, chave, campo, QLatin1String(codigo));
        falhou = true;
    }

    bool Letra_Branca() const { return k.L == QLatin1Char(' '); }

    // Characters 2 to 4, the sheet number and its letter, go to the variant table: an existing
    // variant that does not fit the declaration gives 900020, an unknown letter 900240.
    void Variante(int campo)
    {
        const int v = Critica_Variante_Ficha(k.W.mid(1, 3));
        if (v == 1)
            Pendencia("900020", campo, true);
        else if (v == 2)
            Pendencia("900240", campo, true);
    }

    void Letra_Em_Branco(int campo)
    {
        if (!Letra_Branca())
            Pendencia("900240", campo, true);
    }

    bool Mes_Valido() const { return So_Digitos(k.Ptxt) && Entre(k.P, 1, 12); }

    // Compares months alone: with a declaration from "0103" to "3009", months 3 to 9 are inside
    // and 2 or 10 outside.
    bool Fora_Do_Periodo(int mes) const { return mes < Mes(d.Da_Periodo_Inicial) || mes > Mes(d.Da_Periodo_Final); }

    // Also checks the letter of sheets 4 to 18, 20, 27 and 68, which Passo_Variante leaves out. A
    // sheet moved out of these branches must be added there, or its letter goes unchecked.
    void Passo_Periodo()
    {
        const QString &F = d.In_Forma_Tributacao;
        const int S = k.S;
        if (Uma_De<8, 10, 13, 15, 17, 27>(S)) {
            Letra_Em_Branco(2);
            Trimestre();
        } else if (Uma_De<4, 5, 6, 7, 9, 12, 14, 18>(S)) {
            Variante(2);
            Trimestre();
        } else if (S == 11 || S == 16) {
            Letra_Em_Branco(2);
            if (!Mes_Valido()) {
                Pendencia("900240", 3);
                return;
            }
            // The period test comes first, so the mask of arbitrated months is read just for a
            // month inside the declaration.
            if (Fora_Do_Periodo(k.P))
                Pendencia("900095", 3);
            else if (d.In_Forma_Apuracao == QLatin1String("1") && F == QLatin1String("4")
                     && Periodo(d.In_Meses_Arbitramento, k.P) == QLatin1Char('1'))
                Pendencia("900100", 3);
        } else if (S == 20) {
            Letra_Em_Branco(2);
            // There is no return here, unlike sheets 11 and 16: a period of 13 goes on to the
            // column test and the establishment's range, and can record more than one error.
            if (!Mes_Valido())
                Pendencia("900240", 3);
            if (k.C != QLatin1String("00")) {
                Pendencia("900240", 4);
                return;
            }
            const tpEstabelecimento &e = User_Types_Public::Estabelecimento_Corrente;
            if (k.P < Mes(e.Da_Periodo_Inicial) || k.P > Mes(e.Da_Periodo_Final))
                Pendencia("900120", 4);
        } else if (S == 68) {
            // Forms 6 and 7 take letter B with period "00"; the others take letter A with a month
            // inside the declaration.
            if (Em(F, {"6", "7"})) {
                if (k.L != QLatin1Char('B'))
                    Pendencia("900240", 2, true);
                if (k.P != 0 || !So_Digitos(k.Ptxt))
                    Pendencia("900240", 3);
                return;
            }
            if (k.L != QLatin1Char('A'))
                Pendencia("900240", 2, true);
            if (!Mes_Valido())
                Pendencia("900240", 3);
            else if (Fora_Do_Periodo(k.P))
                Pendencia("900095", 3);
        }
    }

    // The period of the quarterly sheets, field 3.
    void Trimestre()
    {
        const QString &F = d.In_Forma_Tributacao;
        const QString &A = d.In_Forma_Apuracao;
        const int S = k.S;
        const int P = k.P;
        const bool imunes = Em(F, {"6", "7"});
        // These sheets have no yearly record, so "00" is refused for them; the other quarterly
        // sheets accept "00" to "04" at this point and have it narrowed below by the form of
        // assessment.
        const bool semAnual = Uma_De<13, 14, 15>(S) || (S == 18 && !imunes);
        const bool valido = semAnual ? Em(k.Ptxt, {"01", "02", "03", "04"}) : Em(k.Ptxt, {"00", "01", "02", "03", "04"});
        if (!valido) {
            Pendencia("900240", 3);
            return;
        }
        const QChar periodo = Periodo(d.In_Trimestres_Periodo, P);
        const QChar arbitrado = Periodo(d.In_Trimestres_Arbitramento, P);
        const bool comuns = Entre(S, 4, 10) || Uma_De<12, 17, 27>(S);
        // Under "2" a quarter is required and must not be marked '0' in the period mask. The
        // arbitration mask then works both ways: the common sheets refuse a quarter marked '1',
        // while sheets 15 and 18 refuse one marked '0'.
        if (A == QLatin1String("2")) {
            if (P == 0)
                Pendencia("900240", 3);
            else if (periodo == QLatin1Char('0'))
                Pendencia("900050", 3);
            else if (((comuns && F == QLatin1String("4")) || (Uma_De<13, 14>(S) && F == QLatin1String("5")))
                     && arbitrado == QLatin1Char('1'))
                Pendencia("900060", 3);
            else if (((S == 15 && Em(F, {"4", "5"})) || (S == 18 && F == QLatin1String("4")))
                     && arbitrado == QLatin1Char('0'))
                Pendencia("900070", 3);
        } else if (A == QLatin1String("1")) {
            // Under "1" the common sheets take the yearly "00" alone: sheet 6 with "02" passes the
            // range test above and fails here with 900080.
            if (comuns && P != 0)
                Pendencia("900080", 3);
            else if (S == 15 && P != 0 && arbitrado == QLatin1Char('0'))
                Pendencia("900070", 3);
            else if (S == 18 && imunes && P != 0)
                Pendencia("900080", 3);
            else if (S == 18 && F == QLatin1String("4")) {
                if (P == 0)
                    Pendencia("900240", 3);
                else if (periodo == QLatin1Char('0'))
                    Pendencia("900050", 3);
                else if (arbitrado == QLatin1Char('0'))
                    Pendencia("900070", 3);
            }
        }
    }

    void Passo_Coluna()
    {
        const QString &F = d.In_Forma_Tributacao;
        const int S = k.S;
        const QStringView C = k.C;
        // Records the error and returns normally, so the tests after a call still run.
        const auto permite = [&](std::initializer_list<const char *> colunas) {
            if (!Em(C, colunas))
                Pendencia("900240", 4);
        };
        if (Uma_De<4, 6, 7, 9, 17>(S)) {
            permite({"01", "02"});
            // The tests below concern the second column alone. It is refused for qualifications 2
            // and 3, and for 1 without rural activity, except on sheet 4.
            if (C != QLatin1String("02"))
                return;
            const QString &Q = d.In_Qualificacao_PJ;
            if (Em(Q, {"2", "3"}))
                Pendencia("900160", 4);
            else if (Q == QLatin1String("1") && d.In_AtivRural == QLatin1String("0") && S != 4)
                Pendencia("900180", 4);
        } else if (Uma_De<5, 27, 36, 37>(S)) {
            permite({"01", "02"});
        } else if (Uma_De<8, 18, 29, 35, 38, 39, 40, 68, 69, 70>(S) || Entre(S, 10, 16) || Entre(S, 46, 51)) {
            permite({"01"});
        } else if (S == 21 || S == 22) {
            permite({"01", "02", "03"});
        } else if (S == 67) {
            if (Em(F, {"1", "4", "8", "9"}))
                permite({"01"});
            else if (Em(F, {"2", "3", "5"}))
                permite({"01", "02"});
        }
    }

    // Together with Passo_Periodo this gives sheets 2 to 70 one letter check each; listing a sheet
    // in both would record its error twice.
    void Passo_Variante()
    {
        const int S = k.S;
        if (Uma_De<29, 36, 37, 38, 61, 67>(S))
            Variante(2);
        else if (Uma_De<2, 3, 19, 28, 69, 70>(S) || Entre(S, 21, 26) || Entre(S, 30, 35) || Entre(S, 39, 60)
                 || Entre(S, 62, 66))
            Letra_Em_Branco(2);
    }

    void Passo_Subchave()
    {
        const int S = k.S;
        // All four characters must be digits and the number must lie from 1 to the maximum: with
        // 50, "0050" passes, while "0000", "0051" and "  50" fail.
        const auto ordem = [&](int maximo) {
            const int n = Numero_Texto(k.N);
            if (!So_Digitos(k.N) || !Entre(n, 1, maximo))
                Pendencia("900240", 3);
        };
        if (S == 2 || S == 3) {
            if (k.N.trimmed() != QLatin1String("0000"))
                Pendencia("900240", 3);
        } else if (Uma_De<19, 59, 62, 63>(S) || Entre(S, 52, 57)) {
            ordem(9999);
        } else if (Uma_De<28, 58, 60, 61, 64, 65, 66>(S) || Entre(S, 41, 45)) {
            ordem(999);
        } else if (S == 23 || S == 25) {
            ordem(100);
        } else if (Uma_De<24, 26, 30, 32, 34>(S)) {
            ordem(50);
        } else if (S == 31 || S == 33) {
            ordem(30);
        } else if (Uma_De<21, 22, 29, 67, 69, 70>(S) || Entre(S, 35, 40) || Entre(S, 46, 51)) {
            // These sheets have a value column but no period, so characters 5 and 6 stay "00";
            // characters 7 and 8 belong to Passo_Coluna.
            if (k.Ptxt != QLatin1String("00"))
                Pendencia("900240", 3);
        }
    }

    // Sheets whose key holds period and column as two fields, which puts the CNPJ fifth; those of
    // Sequencia hold one order number there, which puts it fourth. The error field numbers depend
    // on this split.
    static bool Duas_Partes(int S)
    {
        return Entre(S, 4, 18) || Entre(S, 20, 22) || Uma_De<27, 29>(S) || Entre(S, 35, 40) || Entre(S, 46, 51)
               || Entre(S, 67, 70);
    }
    static bool Sequencia(int S)
    {
        return Uma_De<2, 3, 19, 28>(S) || Entre(S, 23, 26) || Entre(S, 30, 34) || Entre(S, 41, 45)
               || Entre(S, 52, 66);
    }

    void Passo_Identificacao()
    {
        int campo = 0;
        if (Duas_Partes(k.S))
            campo = 5;
        else if (Sequencia(k.S))
            campo = 4;
        else
            return;
        // The declarant's CNPJ as the writer puts it, cut or blank-filled to 14.
        const QStringView cnpj = QStringView(d.Nu_CNPJ).left(14);
        const QStringView gravado = QStringView(k.W).mid(8, 14);
        // The stored field must begin with the declarant's CNPJ and be blank after it, so a longer
        // number with the same beginning fails.
        if (gravado.left(cnpj.size()) != cnpj
            || !std::all_of(gravado.begin() + cnpj.size(), gravado.end(), [](QChar c) { return c == u' '; }))
            Pendencia("900190", campo);
        const auto indicador = [&](QChar c, const QString &valor, const char *codigo, int n) {
            // isDigit also accepts digits of other scripts, hence the limit to ASCII.
            if (!c.isDigit() || c.unicode() > 127)
                Pendencia("900240", n);
            else if (QStringView(&c, 1) != QStringView(valor).trimmed())
                Pendencia(codigo, n);
        };
        indicador(k.W.at(22), d.In_Situacao_Declaracao, "900200", campo + 1);
        indicador(k.W.at(23), d.In_Retificadora, "900210", campo + 2);
    }

    void Passo_Ultimo_Campo()
    {
        const int S = k.S;
        if (Entre(S, 20, 26)) {
            // The establishment's CNPJ: the declarant's root and the digits of
            // the last establishment record, or those digits alone.
            const QString digitos = Sufixo_Estabelecimento.trimmed();
            // Read from the whole record, 14 characters from character 25, to hold either accepted
            // form: root of 8 plus 6 digits, or the 6 digits followed by blanks.
            const QString cnpj = k.W.mid(24, 14).trimmed();
            if (cnpj != d.Nu_CNPJ.left(8) + digitos && cnpj != digitos)
                Pendencia("900795", S <= 22 ? 8 : 7);
        } else if (S == 29 && d.In_Oper_Exterior_Pessoa == QLatin1String("0")) {
            if (k.W.mid(24, 1).trimmed() != QLatin1String("0"))
                Pendencia("900230", 8);
        }
    }
};

}

// The routine name and the record's identification are set before the checks, whose errors carry
// Id_Registro. The temporary object lives until executa returns, so the views in its key stay
// valid.
int CriticaChaveTXT(const QString &registro)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(CriticaChaveTXT)");
    Define_Id_Registro(registro);
    return Critica(registro).executa();
}

int Critica_Variante_Ficha(const QString &codigo)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString &F = d.In_Forma_Tributacao;
    const QString &A = d.In_Forma_Apuracao;
    const QString &Q = d.In_Qualificacao_PJ;
    const QString T = d.In_Tipo_Entidade_Imunes_Isentas.trimmed();
    const int ficha = codigo.left(2).toInt();
    // A lower-case letter counts as its capital, and a code of two characters as one with a blank
    // letter.
    const QChar letra = codigo.size() > 2 ? codigo.at(2).toUpper() : QChar(u' ');
    const bool geral = Em(F, {"1", "4", "8", "9"});
    const bool refis = d.In_Refis == QLatin1String("1");
    // -1: the letter is no variant of the sheet.
    const auto aplica = [&]() -> int {
        // In the sheets listed, a blank letter falls through to -1, except on sheet 38, where
        // blank is itself a variant.
        switch (ficha) {
        case 4: case 5: case 6: case 7: case 9:
            if (letra == u'A') return geral && Q == QLatin1String("1");
            if (letra == u'B') return geral && Q == QLatin1String("2");
            if (letra == u'C') return geral && Q == QLatin1String("3");
            return -1;
        case 12:
            if (letra == u'A') return geral && Q == QLatin1String("1");
            if (letra == u'B') return geral && Em(Q, {"2", "3"});
            return -1;
        case 14: {
            // b decides between the two variants, so they never apply together: form "2" with
            // In_Refis and In_Isencao_Reducao both "1" gives B, and without either of them A. Form
            // "3" gets neither.
            const bool b = (Em(F, {"2", "5"}) && refis && d.In_Isencao_Reducao == QLatin1String("1"))
                           || (Em(F, {"8", "9"}) && refis && d.In_Lucro_Exploracao == QLatin1String("1"));
            if (letra == u'A') return Em(F, {"2", "5", "8", "9"}) && !b;
            if (letra == u'B') return b;
            return -1;
        }
        case 18:
            if (letra == u'A') return Em(F, {"2", "3", "4", "5", "8", "9"});
            if (letra == u'B') return Em(F, {"6", "7"}) && A != QLatin1String("3");
            return -1;
        case 29:
            if (letra == u'A') return d.In_Oper_Exterior == QLatin1String("1") && d.In_Oper_Exterior_Pessoa == QLatin1String("1");
            if (letra == u'B') return d.In_Oper_Exterior == QLatin1String("1") && d.In_Oper_Exterior_Pessoa == QLatin1String("0");
            return -1;
        case 36: case 37: {
            const bool sete = F == QLatin1String("7");
            // For form 7 the entity type picks one letter: 06 gives D, 11 gives B, 12 gives C and
            // the rest A. For the geral forms with qualification 1, A and E both apply.
            if (letra == u'A') return F == QLatin1String("6") || (sete && !Em(T, {"06", "11", "12"})) || (geral && Q == QLatin1String("1"));
            if (letra == u'B') return (sete && T == QLatin1String("11")) || (geral && Q == QLatin1String("2"));
            if (letra == u'C') return (sete && T == QLatin1String("12")) || (geral && Q == QLatin1String("3"));
            if (letra == u'D') return sete && T == QLatin1String("06");
            if (letra == u'E') return geral && Q == QLatin1String("1");
            return -1;
        }
        case 38:
            if (letra == u' ') return geral;
            if (letra == u'A') return geral && Q == QLatin1String("1");
            return -1;
        case 61:
            if (letra == u'A') return !Em(F, {"6", "7"});
            if (letra == u'B') return Em(F, {"6", "7"});
            return -1;
        case 67:
            if (letra == u'A') return geral;
            if (letra == u'B') return Em(F, {"2", "3", "5"});
            return -1;
        }
        // A sheet without variants accepts whatever letter it is given; the blank is enforced by
        // Letra_Em_Branco.
        return 1;
    };
    const int r = aplica();
    // Turns the table's answer into the result code: -1 becomes 2, true becomes 0 and false
    // becomes 1.
    return r < 0 ? 2 : (r ? 0 : 1);
}

}
