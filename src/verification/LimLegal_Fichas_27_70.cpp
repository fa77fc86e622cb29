// The cross-sheet checks of sheets 27 and 29, the balance sheets 36 to 39, the
// payments of sheets 44 and 45 and the information sheets 67 to 70.
#include "verification/LimLegal.h"

#include "foundation/Leitura_Resposta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Config_Fichas.h"
#include "verification/F_VerificarPendencia.h"

namespace LimLegal {

namespace {

const QString Ano_Declaracao = QStringLiteral("Ano da Declaração");

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

bool Forma_Em(std::initializer_list<QStringView> formas)
{
    const QString &forma = Declaracao().In_Forma_Tributacao;
    return std::any_of(formas.begin(), formas.end(), [&](QStringView f) { return forma == f; });
}

// The declaration is in normal situation: its reference year is the calendar year.
bool Situacao_Normal()
{
    return Ano_Referencia == VarPublica::Ano_Calendario;
}

QString Campo_Linha(int linha)
{
    return QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
}

// Whether lines 1 to n of a value column of the current quarter are all 0,
// read in order and stopping at the first that is not.
bool Linhas_Zeradas(const Registros_Ficha &rs, int linhas, int coluna)
{
    for (int n = 1; n <= linhas; ++n)
        if (Valor_Linha(rs, n, coluna) != Valor())
            return false;
    return true;
}

// An issue of the current sheet with the period label as position (the
// balance sheets' "Ano da Declaração"), and no column.
void Registra_Ano(const QString &codigo, int linha = 0)
{
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, Rotulo_Periodo, linha);
}

// An issue of the current sheet with a line and nothing else.
void Registra_Linha(const QString &codigo, int linha)
{
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, std::nullopt, linha);
}

// The option a stored answer of 67A, 67B or 70 chooses, as every reader of
// an answer takes it: their options start at 1, and no answer (a Null, an
// empty text, blanks), "0" or a text no option stands for chooses none (-1).
int Escolha_Resposta(const QVariant &campo)
{
    return Leitura_Resposta::Escolha(Leitura_Resposta::Le(campo), Leitura_Resposta::Opcoes_Desde_Um);
}

bool Sem_Escolha(const QVariant &campo)
{
    return Escolha_Resposta(campo) < 0;
}

// ---- Sheet 27 -------------------------------------------------------------------------------

// A rate of lines 2, 3 and 5 above 100 % is refused; below it, each line's
// own limit applies.
void Verifica_Aliquota(int linha, const std::function<QString(const Valor &)> &codigoDoLimite)
{
    Executa_Verificacao(QStringLiteral("270020"), [&] {
        const Valor aliquota = Valor_Linha(Rs_Ficha_27, linha, 1);
        const QString codigo = aliquota > Valor::deInteiro(100) ? QStringLiteral("270020") : codigoDoLimite(aliquota);
        if (!codigo.isEmpty())
            Registra_Periodo(codigo, linha);
    });
}

void Verifica_Trimestre_27()
{
    const Registros_Ficha &f27 = Rs_Ficha_27;
    Executa_Verificacao(QStringLiteral("270010"), [&] {
        const Valor aplicacoes = Soma_Campo_Ficha(VarPublica::Tabela_Ficha[27], QStringLiteral("Linha_02+Linha_03+Linha_05"),
                                                  {{QStringLiteral("In_Trimestre"), Trimestre_Atual},
                                                   {QStringLiteral("In_Coluna"), 1}});
        if (aplicacoes > Valor() && Valor_Linha(f27, 1, 2) == Valor())
            Registra_Periodo(QStringLiteral("270010"), 1);
    });
    const Valor seis = Valor::deInteiro(6);
    Verifica_Aliquota(2, [&](const Valor &a) { return a > seis ? QStringLiteral("270030") : QString(); });
    Verifica_Aliquota(3, [&](const Valor &a) { return a > seis ? QStringLiteral("270040") : QString(); });
    Verifica_Aliquota(5, [](const Valor &a) {
        if (Declaracao().Co_UF_Logradouro != u"ES")
            return a > Valor() ? QStringLiteral("270050") : QString();
        return a > Valor::deInteiro(9) ? QStringLiteral("270060") : QString();
    });
    Executa_Verificacao(QStringLiteral("270070"), [&] {
        if (Valor_Linha(f27, 2, 1) + Valor_Linha(f27, 3, 1) > seis)
            Registra_Periodo(QStringLiteral("270070"));
    });
    // The limit of the applications is worked in double precision, the
    // FINOR/FINAM total grossed up by 5/3 and rounded to an amount first.
    Executa_Verificacao(QStringLiteral("270080"), [&] {
        const Valor finorFinam = Valor_Linha(f27, 4, 2);
        const Valor funres = Valor_Linha(f27, 5, 2);
        if (finorFinam <= Valor() || funres <= Valor())
            return;
        const double bruto = Valor::deDouble(finorFinam.paraDouble() * 5.0 / 3.0).paraDouble();
        if (0.2 * Valor_Linha(f27, 1, 2).paraDouble() < bruto + funres.paraDouble())
            Registra_Periodo(QStringLiteral("270080"));
    });
}

// ---- Balance sheet --------------------------------------------------------------------------

// The lines of a layout: the asset total, the liability total of the matching
// sheet 37 and the codes of its checks; the liability sheet's own code, and
// whether its issue carries the line.
struct Leiaute_Balanco
{
    const char16_t *variante;
    int linhaAtivo;
    int linhaPassivo;
    const char *ativoZero;
    const char *ativoDiferente;
    const char *passivoZero;
    bool comLinha;
};

constexpr Leiaute_Balanco Leiautes[] = {
    {u"36A", 66, 47, "360010", "360020", "370010", false},
    {u"36B", 53, 42, "361010", "361020", "371010", false},
    {u"36C", 105, 114, "362010", "362020", "372010", false},
    {u"36D", 16, 26, "363010", "363020", "373010", true},
};
constexpr Leiaute_Balanco Leiaute_Criterios = {u"36E", 66, 47, "364010", "364020", "374010", false};

// The layout of a sheet 36 or 37 variant ("37B" finds the "36B" layout).
const Leiaute_Balanco *Leiaute_Da_Variante(const QString &variante)
{
    if (variante.size() != 3 || !(variante.startsWith(u"36") || variante.startsWith(u"37")))
        return nullptr;
    for (const Leiaute_Balanco &l : Leiautes)
        if (variante[2] == QChar(l.variante[2]))
            return &l;
    return nullptr;
}

// Looks an annual sheet up, its year-end row (quarter 4) current: false when
// the declaration does not have it.
bool Localiza_Anual(const QString &codigo)
{
    Localiza_Ficha(codigo);
    Trimestre_Atual = 4;
    return !Ficha_Atual.isEmpty();
}

// Looks the sheet up and stands on its year-end row, labelled "Ano da
// Declaração": false when either is missing.
bool Posiciona_Ano(const QString &codigo, const Registros_Ficha &rs)
{
    if (!Localiza_Anual(codigo) || !Posiciona_Trimestre(rs))
        return false;
    Rotulo_Periodo = Ano_Declaracao;
    return true;
}

void Verifica_Ativo(const Leiaute_Balanco &l, const Registros_Ficha &ativo, const Registros_Ficha &passivo)
{
    const QString zero = QString::fromLatin1(l.ativoZero);
    const QString diferente = QString::fromLatin1(l.ativoDiferente);
    Executa_Verificacao(zero, [&] {
        if (Valor_Linha(ativo, l.linhaAtivo, 2) == Valor())
            Registra_Ano(zero);
    });
    Executa_Verificacao(diferente, [&] {
        if (Valor_Linha(ativo, l.linhaAtivo, 2) != Valor_Linha(passivo, l.linhaPassivo, 2))
            Registra_Ano(diferente);
    });
}

void Verifica_Passivo(const Leiaute_Balanco &l, const Registros_Ficha &passivo)
{
    const QString codigo = QString::fromLatin1(l.passivoZero);
    Executa_Verificacao(codigo, [&] {
        if (Valor_Linha(passivo, l.linhaPassivo, 2) == Valor())
            Registra_Ano(codigo, l.comLinha ? l.linhaPassivo : 0);
    });
}

// Lines 9 and 14 (the balance available and the balance at the end) are not both 0.
void Verifica_Saldos(const Registros_Ficha &rs, const QString &codigo, int linhaA, int linhaB, const QString &ficha)
{
    Executa_Verificacao(codigo, [&] {
        if (Valor_Linha(rs, linhaA, 1, 4) == Valor() && Valor_Linha(rs, linhaB, 1, 4) == Valor())
            F_VerificarPendencia::Registra_Pendencia(codigo, ficha);
    });
}

// A text line of sheet 38 left empty. Older rows were created holding "0" in
// these lines, which never meant a text: it counts as empty.
bool Texto_Vazio(const QVariant &campo)
{
    const QString texto = campo.toString().trimmed();
    return texto.isEmpty() || texto == u"0";
}

// ---- Sheets 44 and 45 ----------------------------------------------------------------------------

Valor Soma_Coluna_1(int ficha, const QString &linhas)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], linhas, {{QStringLiteral("In_Coluna"), 1}});
}

// Only one of the two lists was answered: with both, the expenses may be in either.
bool Padrao_Respostas(const QString &ficha)
{
    const tpDeclaracao &d = Declaracao();
    if (ficha == u"44")
        return d.In_Royalties_Pagos == u"1" && d.In_Pagamentos_Brasil_Exterior == u"0";
    if (ficha == u"45")
        return d.In_Royalties_Pagos == u"0" && d.In_Pagamentos_Brasil_Exterior == u"1";
    return false;
}

// The royalties of sheets 04 and 05 (value column 1, every quarter) paid to
// beneficiaries in the country or abroad, while the list holds none of them.
void Verifica_Beneficiarios(const QString &ficha, const QString &sufixo, const QString &linhas04,
                            const QString &linha05, const QString &operador)
{
    const QString codigo = ficha + sufixo;
    Executa_Verificacao(codigo, [&] {
        const Valor despesas = Soma_Coluna_1(4, linhas04) + Soma_Coluna_1(5, linha05);
        if (despesas > Valor() && !Existe_Registro_Pais(operador, ficha))
            F_VerificarPendencia::Registra_Pendencia(codigo, ficha);
    });
}

// ---- Sheet 67 --------------------------------------------------------------------------------------

Valor Soma_Ficha_12(int linha)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[12], Campo_Linha(linha));
}

// Donations deducted on sheet 12 are reported on sheet 67A: line 2 (the
// children's funds) in normal situation, line 3 (the elderly's funds) in
// special situation, against the line of sheet 12 of its variant.
void Verifica_Doacoes_67A()
{
    const bool normal = Situacao_Normal();
    const QString variante12 = Obtem_Variante_Ficha(QStringLiteral("12"));
    if (variante12 != u"12A" && variante12 != u"12B")
        return;
    const bool a = variante12 == u"12A";
    const int linha67 = normal ? 2 : 3;
    const int linha12 = (a ? 7 : 6) + (normal ? 0 : 1);
    const QString codigo = normal ? (a ? QStringLiteral("670020") : QStringLiteral("670021"))
                                  : (a ? QStringLiteral("670022") : QStringLiteral("670023"));
    Executa_Verificacao(codigo, [&] {
        if (Valor_Linha(Rs_Ficha_67, linha67, 1) == Valor() && Soma_Ficha_12(linha12) > Valor())
            Registra_Simples(codigo);
    });
}

void Verifica_Ficha_67A()
{
    const Registros_Ficha &rs = Rs_Ficha_67;
    bool zerada = true;
    Executa_Verificacao(QStringLiteral("670005"), [&] {
        zerada = Linhas_Zeradas(rs, 14, 1);
        if (zerada)
            Registra_Simples(QStringLiteral("670005"));
    });
    if (!zerada)
        Verifica_Doacoes_67A();
    if (!Situacao_Normal())
        return;
    const auto resposta = [&](int linha) { return Valor_Campo(rs, Campo_Linha(linha), 1); };
    for (const auto &[linha, codigo] : {std::pair{15, "670030"}, std::pair{16, "670040"}, std::pair{17, "670050"}}) {
        if (Sem_Escolha(resposta(linha)))
            Registra_Simples(QString::fromLatin1(codigo));
    }
    if (!Forma_Em({u"1", u"4", u"8", u"9"}) || Declaracao().In_Qualificacao_PJ != u"1")
        return;
    Executa_Verificacao(QStringLiteral("670060"), [&] {
        if (!Sem_Escolha(resposta(18)))
            return;
        const Valor estoques = Soma_Campo_Ficha(VarPublica::Tabela_Ficha[4],
                                                QStringLiteral("Linha_20+Linha_27+Linha_61+Linha_62+Linha_63"));
        if (estoques > Valor())
            Registra_Simples(QStringLiteral("670060"));
    });
}

void Verifica_Ficha_67B()
{
    const Registros_Ficha &rs = Rs_Ficha_67;
    const bool normal = Situacao_Normal();
    Executa_Verificacao(QStringLiteral("671005"), [&] {
        if (Linhas_Zeradas(rs, 12, 2))
            Registra_Simples(QStringLiteral("671005"));
        else if (normal && Valor_Linha(rs, 1, 2) == Valor())
            F_VerificarPendencia::Registra_Pendencia(QStringLiteral("671010"), Ficha_Atual, Ano_Declaracao);
    });
    if (!normal || !Forma_Em({u"2", u"5"}))
        return;
    const auto resposta = [&](int linha) { return Valor_Campo(rs, Campo_Linha(linha), 2); };
    const QVariant escrituracao = resposta(13);
    if (Sem_Escolha(escrituracao))
        Registra_Simples(QStringLiteral("671040"));
    Executa_Verificacao(QStringLiteral("671060"), [&] {
        if (Escolha_Resposta(escrituracao) == 2 && Sem_Escolha(resposta(15))
            && Soma_Campo_Ficha(QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"), QStringLiteral("Linha_02"),
                                {{QStringLiteral("In_Coluna"), 2}})
                   > Valor())
            Registra_Simples(QStringLiteral("671060"));
    });
    if (Sem_Escolha(resposta(14)))
        Registra_Simples(QStringLiteral("671050"));
}

// ---- Sheet 68 --------------------------------------------------------------------------------------

// The lines of a month's row that say the instalment plan was used that month.
constexpr int Linhas_Mes_68[] = {1, 2, 3, 4, 6, 11, 12, 13, 14, 15, 16, 17};

Valor Soma_Mes_68()
{
    Valor soma;
    for (int linha : Linhas_Mes_68)
        soma += Valor_Linha(Rs_Ficha_68, linha, 1);
    return soma;
}

void Registra_Mes(const QString &codigo)
{
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, Rotulo_Periodo, 0, Mes_Atual);
}

void Verifica_Ficha_68A()
{
    Valor total;
    Executa_Verificacao(QStringLiteral("680010"), [&] {
        Percorre_Meses(Rs_Ficha_68, [&] { total += Soma_Mes_68(); });
        if (total == Valor())
            Registra_Simples(QStringLiteral("680010"));
    });
    if (Declaracao().In_Situacao_Declaracao != u"0")
        return;
    if (total != Valor()) {
        Executa_Verificacao(QStringLiteral("680020"), [&] {
            Percorre_Meses(Rs_Ficha_68, [] {
                if (Soma_Mes_68() == Valor())
                    Registra_Mes(QStringLiteral("680020"));
            });
        });
    }
    // In a quarter assessed by real profit, the fines and interest settled
    // with losses (line 8) are the two parts settled (lines 9 and 10).
    if (!Forma_Em({u"1", u"4", u"8", u"9"}))
        return;
    Executa_Verificacao(QStringLiteral("680030"), [&] {
        Percorre_Meses(Rs_Ficha_68, [] {
            const QChar apuracao = Caractere_Trimestre(Declaracao().In_Trimestres_Apuracao_IR_CSLL,
                                                       Config_Fichas::Converte_Mes_Trimestre(Mes_Atual));
            if (apuracao != u'1' && apuracao != u'2')
                return;
            const Valor multas = Valor_Linha(Rs_Ficha_68, 8, 1);
            if (multas > Valor() && multas != Valor_Linha(Rs_Ficha_68, 9, 1) + Valor_Linha(Rs_Ficha_68, 10, 1))
                Registra_Mes(QStringLiteral("680030"));
        });
    });
}

}

void Verifica_Ficha_27()
{
    Localiza_Ficha(QStringLiteral("27"));
    if (Ficha_Atual.isEmpty())
        return;
    Percorre_Trimestres(Rs_Ficha_27, Verifica_Trimestre_27);
}

void Verifica_Ficha_29()
{
    Localiza_Ficha(QStringLiteral("29"));
    if (Ficha_Atual.isEmpty())
        return;
    Trimestre_Atual = 4;
    if (Posiciona_Trimestre(Rs_Ficha_29))
        Verifica_Linhas_Ficha_29();
}

void Verifica_Linhas_Ficha_29()
{
    const bool vinculada = Variante_Ficha == u"29A";
    if (!vinculada && Variante_Ficha != u"29B")
        return;
    const QString codigo = vinculada ? QStringLiteral("290005") : QStringLiteral("291005");
    Executa_Verificacao(codigo, [&] {
        if (Linhas_Zeradas(Rs_Ficha_29, vinculada ? 31 : 11, 1))
            Registra_Simples(codigo);
    });
}

void Verifica_Ficha_36()
{
    if (!Posiciona_Ano(QStringLiteral("36"), Rs_Ficha_36))
        return;
    if (const Leiaute_Balanco *l = Leiaute_Da_Variante(Variante_Ficha))
        Verifica_Ativo(*l, Rs_Ficha_36, Rs_Ficha_37);
}

void Verifica_Ficha_36E()
{
    if (Posiciona_Ano(QStringLiteral("36E"), Rs_Ficha_36E))
        Verifica_Ativo(Leiaute_Criterios, Rs_Ficha_36E, Rs_Ficha_37E);
}

void Verifica_Ficha_37()
{
    if (!Posiciona_Ano(QStringLiteral("37"), Rs_Ficha_37))
        return;
    if (const Leiaute_Balanco *l = Leiaute_Da_Variante(Variante_Ficha))
        Verifica_Passivo(*l, Rs_Ficha_37);
}

void Verifica_Ficha_37E()
{
    if (Posiciona_Ano(QStringLiteral("37E"), Rs_Ficha_37E))
        Verifica_Passivo(Leiaute_Criterios, Rs_Ficha_37E);
}

void Verifica_Ficha_38()
{
    if (!Localiza_Anual(QStringLiteral("38")))
        return;
    const Registros_Ficha &rs = Rs_Ficha_38;
    Verifica_Saldos(rs, QStringLiteral("380010"), 9, 14, Ficha_Atual);
    const bool orgaoVazio = Texto_Vazio(Valor_Campo(rs, QStringLiteral("Linha_17"), 1));
    const bool dataVazia = Texto_Vazio(Valor_Campo(rs, QStringLiteral("Linha_18"), 1));
    if (orgaoVazio && dataVazia)
        Registra_Simples(QStringLiteral("380020"));
    else if (orgaoVazio != dataVazia)
        Registra_Simples(QStringLiteral("380030"));
    const tpDeclaracao &d = Declaracao();
    if (d.In_Forma_Tributacao != u"1" || d.In_Forma_Apuracao != u"1")
        return;
    // The profit or loss of the year carried from the result sheet.
    for (int linha : {5, 8})
        Executa_Verificacao(QStringLiteral("001430"), [&] {
            if (Valor_Linha(rs, linha, 1) != Valor_Transportado(linha, 1, Trimestre_Atual))
                Registra_Linha(QStringLiteral("001430"), linha);
        });
}

void Verifica_Ficha_38A()
{
    if (!Localiza_Anual(QStringLiteral("38A")))
        return;
    const Registros_Ficha &rs = Rs_Ficha_38A;
    Verifica_Saldos(rs, QStringLiteral("381010"), 9, 14, Ficha_Atual);
    if (Declaracao().In_Forma_Apuracao != u"1")
        return;
    // The year's result of sheet 07 goes, sign included, to the profit line
    // (5) when positive and to the loss line (8) otherwise.
    Executa_Verificacao(QStringLiteral("381020"), [&] {
        const Valor resultado = Valor_Linha(Rs_Ficha_07, 73, 1, 4);
        const bool lucro = resultado > Valor();
        if (Valor_Linha(rs, lucro ? 5 : 8, 1) != resultado)
            Registra_Simples(lucro ? QStringLiteral("381020") : QStringLiteral("381030"));
    });
}

void Verifica_Ficha_39()
{
    Trimestre_Atual = 4;
    Verifica_Saldos(Rs_Ficha_39, QStringLiteral("390010"), 7, 14, QStringLiteral("39"));
}

void Verifica_Fichas_44_45(const QString &ficha)
{
    const tpDeclaracao &d = Declaracao();
    if (d.In_Forma_Tributacao != u"1" || d.In_Qualificacao_PJ != u"1" || !Padrao_Respostas(ficha))
        return;
    Verifica_Beneficiarios(ficha, QStringLiteral("0045"), QStringLiteral("Linha_17+Linha_41"),
                           QStringLiteral("Linha_27"), QStringLiteral("="));
    Verifica_Beneficiarios(ficha, QStringLiteral("0065"), QStringLiteral("Linha_18+Linha_42"),
                           QStringLiteral("Linha_28"), QStringLiteral("<>"));
}

void Verifica_Ficha_67()
{
    if (!Posiciona_Ano(QStringLiteral("67"), Rs_Ficha_67))
        return;
    if (Variante_Ficha == u"67A")
        Verifica_Ficha_67A();
    else if (Variante_Ficha == u"67B")
        Verifica_Ficha_67B();
}

void Verifica_Ficha_68()
{
    Localiza_Ficha(QStringLiteral("68"));
    if (Ficha_Atual.isEmpty())
        return;
    if (Variante_Ficha == u"68A") {
        Verifica_Ficha_68A();
        return;
    }
    Trimestre_Atual = 4;
    Executa_Verificacao(QStringLiteral("681010"), [] {
        if (Linhas_Zeradas(Rs_Ficha_68, 12, 1))
            Registra_Simples(QStringLiteral("681010"));
    });
}

void Verifica_Ficha_69()
{
    if (!Ficha_Tem_Valor(69, 12))
        F_VerificarPendencia::Registra_Pendencia(QStringLiteral("690010"), QStringLiteral("69"));
}

void Verifica_Ficha_70()
{
    const QString ficha = QStringLiteral("70");
    if (Forma_Em({u"6", u"7"}) && !Rs_Ficha_70.Vazio()
        && Sem_Escolha(Rs_Ficha_70.Campo(0, QStringLiteral("In_Entidade_Imune_Isenta"))))
        F_VerificarPendencia::Registra_Pendencia(QStringLiteral("700010"), ficha);
    if (!Ficha_Tem_Valor(70, 33))
        F_VerificarPendencia::Registra_Pendencia(QStringLiteral("700020"), ficha);
    // The numbers of people a delivery file takes back.
    for (const int linha : {34, 35})
        Executa_Verificacao(QStringLiteral("700030"), [&] {
            if (Valor_Linha(Rs_Ficha_70, linha, 1) > Valor::deInteiro(Campo_Entrega::Maior_Numero_Pessoas_70))
                F_VerificarPendencia::Registra_Pendencia(QStringLiteral("700030"), ficha, std::nullopt, linha);
        });
}

}
