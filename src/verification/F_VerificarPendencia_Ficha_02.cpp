// The checks of the company's registration data (sheet 02).
#include "verification/F_VerificarPendencia.h"

#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/RetornaDados.h"

namespace F_VerificarPendencia {

namespace {

// Reads a field of the shared Rs_Declaracao record. A column the record lacks gives an empty text,
// as does one that holds only blanks, so the checks below need a single test for "not filled".
QString Campo(const char *nome)
{
    return Cadeia::Apara(Rs_Declaracao.value(QString::fromLatin1(nome)).toString());
}

void Registra_02(const char *codigo)
{
    Registra_Pendencia(QString::fromLatin1(codigo), QStringLiteral("02"));
}

// Whether the code table holds the code, as stored (the lookup binds it).
bool Existe_Codigo(const char *tabela, const char *coluna, const QString &codigo)
{
    const QString nomeColuna = QString::fromLatin1(coluna);
    // The code column is passed both as the key and as the text wanted, so a row that is found
    // answers with its own code and an empty answer means there is none.
    return !RetornaDados::Obtem_Descricao(QString::fromLatin1(tabela), nomeColuna, codigo, nomeColuna).isEmpty();
}

bool CEP_Invalido(const QString &cep)
{
    if (cep.isEmpty())
        return false;
    // A filled CEP needs at least eight characters, all digits: "1234567" fails by its length,
    // "12345-678" by its hyphen.
    return cep.size() <= 7 || cep.contains(u' ') || Criticas::Classifica_Caracteres(cep) != Criticas::SoDigitos;
}

void Verifica_Nome()
{
    const QString nome = Campo("No_Nome_Empresarial");
    if (nome.isEmpty())
        Registra_02("020010");
    else if (nome.size() <= 3)
        Registra_02("020020");
    else if (Nome_Numerico(nome))
        Registra_02("020030");
}

// A zero code is judged differently in the two fields: "0000" is a filled but wrong legal nature
// (020050), while "0000000" counts as an activity left blank (020060).
void Verifica_Codigos()
{
    const QString natureza = Campo("Co_Natureza_Juridica");
    if (natureza.isEmpty())
        Registra_02("020040");
    else if (natureza == u"0000" || !Existe_Codigo("CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica", natureza))
        Registra_02("020050");

    const QString atividade = Campo("Co_Atividade_Economica");
    if (atividade.isEmpty() || atividade == u"0000000")
        Registra_02("020060");
    else if (!Existe_Codigo("CB_ATIVIDADE_ECONOMICA", "Co_Atividade", atividade))
        Registra_02("020070");
}

// The five fields are judged independently, so an empty address registers five issues.
void Verifica_Endereco()
{
    const QString tipo = Campo("Co_Tipo_Logradouro");
    if (tipo.isEmpty() || tipo == u"00")
        Registra_02("020105");
    if (Campo("No_Logradouro").isEmpty())
        Registra_02("020110");

    const QString municipio = Campo("Co_Municipio");
    if (municipio.isEmpty())
        Registra_02("020130");
    else if (!Existe_Codigo("CB_MUNICIPIO", "Co_Municipio", municipio))
        Registra_02("020135");

    const QString uf = Campo("Co_UF_Logradouro");
    if (uf.isEmpty() || !Criticas::Existe_UF(uf))
        Registra_02("020120");

    const QString cep = Campo("Nu_CEP_UF_Logradouro");
    // Emptiness is tested first because CEP_Invalido answers false for an empty text.
    if (cep.isEmpty())
        Registra_02("020150");
    else if (CEP_Invalido(cep))
        Registra_02("020140");
}

// The three fields of the post-office box go together: one filled asks for the others.
void Verifica_Caixa_Postal()
{
    const QString numero = Campo("Nu_Caixa_Postal");
    const QString uf = Campo("Co_UF_Caixa_Postal");
    const QString cep = Campo("Nu_CEP_Caixa_Postal");
    // With only the box number filled, 020230 and 020240 are both registered. With all three empty
    // none of the conditions holds, since the box is optional.
    if (numero.isEmpty() && (!cep.isEmpty() || !uf.isEmpty()))
        Registra_02("020220");
    if (uf.isEmpty() && (!cep.isEmpty() || !numero.isEmpty()))
        Registra_02("020230");
    if (cep.isEmpty() && (!uf.isEmpty() || !numero.isEmpty()))
        Registra_02("020240");
    if (CEP_Invalido(cep))
        Registra_02("020250");
}

// The two groups of rules are independent: the number "12345" without a DDD gives both the invalid
// and the semDDD codes. The four codes are plain texts told apart by position only, so a call must
// keep this order.
void Verifica_Telefone(const char *campoNumero, const char *campoDDD, const char *invalido, const char *dddDeUmDigito,
                       const char *semNumero, const char *semDDD)
{
    const QString numero = Campo(campoNumero);
    const QString ddd = Campo(campoDDD);
    if (Telefone_Invalido(numero))
        Registra_02(invalido);
    if (ddd.size() == 1)
        Registra_02(dddDeUmDigito);
    if (numero.isEmpty() && !ddd.isEmpty())
        Registra_02(semNumero);
    else if (!numero.isEmpty() && ddd.isEmpty())
        Registra_02(semDDD);
}

}

void Verifica_Ficha_02()
{
    Verifica_Nome();
    Verifica_Codigos();
    Verifica_Endereco();
    Verifica_Caixa_Postal();
    Verifica_Telefone("Nu_Telefone", "Nu_DDD_Logradouro", "020170", "020175", "020180", "020160");
    Verifica_Telefone("Nu_Fax", "Nu_DDD_Fax", "020200", "020205", "020210", "020190");
    if (Email_Invalido(Campo("No_Email")))
        Registra_02("020260");
}

}
