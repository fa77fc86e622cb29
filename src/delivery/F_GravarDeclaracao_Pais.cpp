// The records of the parent sheets, each followed by its children: the IPI
// establishments (19) with their sheets 20 to 26, the foreign-trade operations
// (30, 32) with their counterparts (31, 33), the companies abroad (34) with
// their results (35) and the consortia (64) with their participants (65).
#include "F_GravarDeclaracao.h"
#include "F_GravarDeclaracao_Fichas_Interno.h"

#include "foundation/Cadeia.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <algorithm>
#include <map>
#include <vector>


namespace F_GravarDeclaracao {

namespace {

QVariant Chave(const Linha_Ficha &linha, const char *coluna)
{
    return linha.value(QLatin1String(coluna));
}

// The child rows of one parent, in writing order.
std::optional<Linhas_Ficha> Filhos(const QString &ficha, const char *colunaPai, const QVariant &pai, bool porFicha,
                                   const QString &ordem)
{
    return Fichas::Le_Linhas_Ficha(ficha, VarPublica::Tabela_Ficha[ficha.left(2).toInt()], colunaPai, pai,
                                   porFicha ? ficha : QString(), ordem);
}

// Sheet 20's rows in the order of their month and ten-day period as the one
// reader of a place reads them (a month stored '5' before one stored ' 7'),
// rows of one place in the order they were stored. A row out of place comes
// first, where the writing refuses it.
void Em_Ordem_De_Mes(QList<Linha_Ficha> &linhas)
{
    if (linhas.isEmpty())
        return;
    const int mes = linhas.first().indexOf(QLatin1String("In_Mes"));
    const int periodo = linhas.first().indexOf(QLatin1String("In_Periodo"));
    std::vector<std::pair<std::pair<int, int>, qsizetype>> lugares;
    lugares.reserve(size_t(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        lugares.push_back({{Leitura_Lugar::Mes(linhas[i].value(mes)).value_or(0),
                            Leitura_Lugar::Decendio(linhas[i].value(periodo))},
                           i});
    // Mostly stored in their order already; the row's index breaks a tie.
    if (std::is_sorted(lugares.begin(), lugares.end()))
        return;
    std::sort(lugares.begin(), lugares.end());
    QList<Linha_Ficha> ordenadas;
    ordenadas.reserve(linhas.size());
    for (const auto &lugar : lugares)
        ordenadas << linhas[lugar.second];
    linhas = std::move(ordenadas);
}

}

bool Arquivo_Entrega::Grava_Pais(const QString &ficha, const QList<Linha_Ficha> &pais, int tamanhoEsperado,
                                 const std::function<bool(const Linha_Ficha &pai, int numero)> &filhos)
{
    int numero = 1;
    for (const Linha_Ficha &pai : pais) {
        if (!Grava_REG_QTA(ficha, pai, QString(), numero, tamanhoEsperado) || !filhos(pai, numero))
            return false;
        ++numero;
    }
    return true;
}

bool Arquivo_Entrega::Monta_FICHA_IPI(const QString &ficha, const QList<Linha_Ficha> &estabelecimentos)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_IPI)");
    const std::optional<int> tamanho = Tamanho_Registro(ficha);
    if (!tamanho)
        return false;
    if (Fichas::Recusa_Filhos_Sem_Pai(ficha, {QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"),
                                              QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"),
                                              QStringLiteral("26")}))
        return false;
    // Every establishment writes the rows it has of sheets 20 to 26, whether
    // or not the sheet is among the declaration's enabled sheets.
    return Grava_Pais(ficha, estabelecimentos, *tamanho, [this, &ficha](const Linha_Ficha &estabelecimento, int numero) {
        const QVariant chave = Chave(estabelecimento, "In_Seq_Estabelecimento");
        // The children's key carries the establishment's whole CNPJ: the
        // declarant's root and the six digits stored for the establishment.
        const QString digitos = Cadeia::Apara(Chave(estabelecimento, "Nu_CNPJ_Estabelecimento").toString());
        if (digitos.size() != 6) {
            Fichas::Interrompe(ficha, QStringLiteral("o estabelecimento %1 não tem os seis algarismos do seu CNPJ")
                                          .arg(numero, 4, 10, QLatin1Char('0')));
            return false;
        }
        const QString cnpj = User_Types_Public::Declaracao_Corrente.Nu_CNPJ.left(8) + digitos;
        auto linhas20 = Filhos(QStringLiteral("20"), "In_Seq_Estabelecimento", chave, false, QString());
        if (!linhas20)
            return false;
        Em_Ordem_De_Mes(linhas20->linhas);
        if (!Monta_FICHA_IPI_20(QStringLiteral("20"), linhas20->linhas, cnpj, 0))
            return false;
        const auto ordem = [](int n) {
            return n <= 22     ? QStringLiteral("In_Trimestre, In_Coluna")
                   : n % 2 == 1 ? QStringLiteral("Va_Remet_Desti_Mercad_Insumos DESC")
                                : QStringLiteral("Va_Mercadoria_Insumo DESC");
        };
        // The sheets that share a table and an order (23 and 25, 24 and 26)
        // are read together, their rows kept until their sheet's turn.
        std::map<int, Linhas_Ficha> lidas;
        for (int n = 21; n <= 26; ++n) {
            const QString filho = QString::number(n);
            if (!lidas.count(n)) {
                const QString &tabela = VarPublica::Tabela_Ficha[n];
                QList<int> juntas{n};
                for (int m = n + 1; m <= 26; ++m)
                    if (VarPublica::Tabela_Ficha[m].compare(tabela, Qt::CaseInsensitive) == 0 && ordem(m) == ordem(n))
                        juntas << m;
                QStringList fichas;
                for (const int m : juntas)
                    fichas << QString::number(m);
                auto linhas = Fichas::Le_Linhas_Fichas(filho, tabela, "In_Seq_Estabelecimento", chave, fichas, ordem(n));
                if (!linhas)
                    return false;
                for (qsizetype j = 0; j < juntas.size(); ++j)
                    lidas[juntas[j]] = std::move((*linhas)[j]);
            }
            const Linhas_Ficha linhas = std::move(lidas[n]);
            const std::optional<int> tamanhoFilho = Tamanho_Registro(filho);
            if (!tamanhoFilho || !Monta_FICHA_GERAL(filho, linhas.linhas, cnpj, n <= 22 ? 0 : 1, *tamanhoFilho))
                return false;
        }
        return true;
    });
}

bool Arquivo_Entrega::Monta_FICHA_IPI_20(const QString &ficha, const QList<Linha_Ficha> &linhas,
                                         const QString &cnpjEstabelecimento, int sequencia)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_IPI_20)");
    const std::optional<int> tamanho = Tamanho_Registro(ficha);
    if (!tamanho)
        return false;
    // The key of sheet 20 is its month and period: every row takes the same sequence.
    for (const Linha_Ficha &linha : linhas)
        if (!Monta_FICHA_GERAL(ficha, {linha}, cnpjEstabelecimento, sequencia, *tamanho))
            return false;
    return true;
}

// The children of a list parent (31, 33, 35, 65): numbered from 1 under
// every parent, each carrying the parent's number after its fields.
bool Arquivo_Entrega::Grava_Pais_Lista(const QString &ficha, const QList<Linha_Ficha> &pais, int tamanhoEsperado,
                                       const Filhos_Lista &filhos)
{
    const QString filho = QString::fromLatin1(filhos.ficha);
    const std::optional<int> tamanhoFilho = Tamanho_Registro(filho);
    if (!tamanhoFilho || Fichas::Recusa_Filhos_Sem_Pai(ficha, {filho}))
        return false;
    return Grava_Pais(ficha, pais, tamanhoEsperado, [&](const Linha_Ficha &pai, int numero) {
        const auto linhas = Filhos(filho, filhos.colunaFilho, Chave(pai, filhos.chavePai), filhos.porFicha, filhos.ordem);
        return linhas && Monta_FICHA_GERAL(filho, linhas->linhas, QString(), 1, *tamanhoFilho, numero);
    });
}

bool Arquivo_Entrega::Monta_FICHA_TC(const QString &ficha, const QList<Linha_Ficha> &operacoes, int tamanhoEsperado)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_TC)");
    return Grava_Pais_Lista(ficha, operacoes, tamanhoEsperado,
                            {ficha.trimmed() == u"30" ? "31" : "33", "In_Seq_Ent_Sai", "In_Seq_Ent_Sai", true,
                             QStringLiteral("In_Condicao_Pessoa, Co_Pais_N, No_Empresa")});
}

bool Arquivo_Entrega::Monta_FICHA_LE(const QString &ficha, const QList<Linha_Ficha> &empresas)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_LE)");
    const std::optional<int> tamanho = Tamanho_Registro(ficha);
    // A company's results have no order of their own: they come in the order they were stored.
    return tamanho && Grava_Pais_Lista(ficha, empresas, *tamanho, {"35", "In_Seq_Empresa", "In_Seq_Empresa", false, {}});
}

bool Arquivo_Entrega::Monta_FICHA_PC(const QString &ficha, const QList<Linha_Ficha> &consorcios)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Monta_FICHA_PC)");
    const std::optional<int> tamanho = Tamanho_Registro(ficha);
    return tamanho
           && Grava_Pais_Lista(ficha, consorcios, *tamanho,
                               {"65", "In_Seq_Pai", "In_Seq_Participacoes", false,
                                QStringLiteral("In_Lider_64, Va_Receita_Participante DESC, Nu_CNPJ_Participante")});
}

}
