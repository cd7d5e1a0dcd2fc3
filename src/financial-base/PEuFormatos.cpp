#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSFormat.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <iterator>

namespace {

// A comma-text item: quoted when it holds a blank, a comma or a quote.
QString FormatosItemVirgula(const QString& Item)
{
  if (!Item.contains(u' ') && !Item.contains(u',') && !Item.contains(u'"'))
    return Item;
  QString q = Item;
  q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

struct FormatosRegistro {
  const char* tabela;
  const char* campo;  // the code column
  const char* flags;  // the columns read
};

const FormatosRegistro kFormatosRegistros[] = {
    {"GCCUSTO", "CODCCUSTO", "PERMITELANC, ATIVO"},
    // departments have no entry flag of their own: every code accepts entries
    {"GDEPTO", "CODDEPARTAMENTO", "NULL AS PERMITELANC, ATIVO"},
    {"FTB1", "CODTB1PCN", "PERMITELANC, ATIVO"},
    {"FTB2", "CODTB2PCN", "PERMITELANC, ATIVO"},
    {"FTB3", "CODTB3PCN", "PERMITELANC, ATIVO"},
    {"FTB4", "CODTB4PCN", "PERMITELANC, ATIVO"},
    {"FTB5", "CODTB5PCN", "PERMITELANC, ATIVO"},
};

// Cost centres keep their flags as "T"/"F", the optional tables as 1/0.
bool FormatosFlag(const QVariant& Valor)
{
  const QString t = Valor.toString().trimmed();
  return !Valor.isNull() && (t.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("1"));
}

const FormatosRegistro* FormatosRegistroDe(const QString& Tabela)
{
  const FormatosRegistro* reg = nullptr;
  for (const FormatosRegistro& r : kFormatosRegistros)
    if (Tabela.compare(QLatin1String(r.tabela), Qt::CaseInsensitive) == 0)
      reg = &r;
  return reg;
}

// Codes whose registry row accepts entries and is active, so known for the operation under way:
// such a row passes in any state and with any parameters while the operation keeps it. Kept
// by the names the check was asked with, which it found good then.
struct TCodigoAceito {
  QString Tabela, Campo;
  const TDatabase* Banco = nullptr;
  bool ColigadaNula = true;
  qlonglong Coligada = 0;
  QString Codigo;
  bool operator==(const TCodigoAceito&) const = default;
};

size_t qHash(const TCodigoAceito& A, size_t Seed = 0)
{
  return qHashMulti(Seed, A.Tabela, A.Campo, quintptr(A.Banco), A.ColigadaNula, A.Coligada, A.Codigo);
}

struct TCodigosAceitos {
  quint64 Operacao = 0;
  // moved at each drop of the codes
  quint64 Marca = 0;
  QSet<TCodigoAceito> Codigos;
};

thread_local TCodigosAceitos CodigosAceitos;

// The kept codes of the operation under way (none kept without one).
QSet<TCodigoAceito>* CodigosAceitosDaOperacao()
{
  const quint64 operacao = TLeiturasOperacao::Numero();
  if (operacao == 0)
    return nullptr;
  if (CodigosAceitos.Operacao != operacao) {
    CodigosAceitos.Operacao = operacao;
    CodigosAceitos.Codigos.clear();
    ++CodigosAceitos.Marca;
  }
  return &CodigosAceitos.Codigos;
}

// The statement the check reads a registry row by, made once for each registry and lock hint.
QString FormatosSqlRegistro(const FormatosRegistro& Reg)
{
  QString semTrava;
  GetNoLockHint(semTrava);
  struct TFeito {
    QString Trava, Sql;
  };
  thread_local TFeito feitos[std::size(kFormatosRegistros)];
  TFeito& f = feitos[&Reg - kFormatosRegistros];
  if (f.Sql.isEmpty() || f.Trava != semTrava) {
    f.Trava = semTrava;
    f.Sql = QStringLiteral("SELECT %1 FROM %2%3 WHERE CODCOLIGADA = :1 AND %4 = :2")
                .arg(QLatin1String(Reg.flags), QLatin1String(Reg.tabela), semTrava, QLatin1String(Reg.campo));
  }
  return f.Sql;
}

}  // namespace

void FormataCgcCpf(const QString& Numero, QString& Formatado)
{
  QString s = Numero;
  s.remove(u'-').remove(u'.').remove(u'/');
  switch (s.size()) {
  case 11: Formatado = s.left(3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2); break;
  case 14:
    Formatado = s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.mid(12, 2);
    break;
  case 12:
    Formatado = s.left(2) + u'-' + s.mid(2, 3) + u'-' + s.mid(5, 2) + u'.' + s.mid(7, 3) + u'/' + s.mid(10, 2);
    break;
  default: Formatado = Numero;
  }
}

void CompletaZerosEsquerda(int Tamanho, const QString& Texto, bool NumeroCheque, QString& Resultado)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool preenche = NumeroCheque ? p->PreencheNumCheqZerosEsq : p->PreencheZerosEsq;
  // a length of 0 or less would cut the number away
  Resultado = preenche && Tamanho > 0 ? PadLeftChar(Tamanho, u'0', Texto) : Texto;
}

void NumeroDocumentoSoDigitos(const QString& Texto, QString& Resultado)
{
  QString digitos;
  for (QChar c : Texto)
    if (c >= u'0' && c <= u'9')
      digitos += c;
  if (digitos.isEmpty())
    Resultado = Texto;
  else
    CompletaZerosEsquerda(int(Texto.size()), digitos, false, Resultado);
}

void ConcatenaValorCampo(TDataSet* DataSet, const QString& Campo, QString& Lista, int& Quantidade)
{
  TField* f = DataSet->FieldByName(Campo);
  if (f->IsNull() || f->AsString().trimmed().isEmpty()) {
    Lista += QStringLiteral(", ") + f->DisplayName();
    ++Quantidade;
  }
}

void ErroCamposObrigatorios(const QString& Lista, int Quantidade)
{
  if (Quantidade > 0)
    throw Exception(QStringLiteral("O(s) campo(s) obrigatório(s) \"%1\" deve(m) ser preenchido(s).").arg(Lista.mid(1)));
}

void ConsisteTabelaPermiteLanc(TDataSet* DataSet, const QString& Tabela, const QString& Campo)
{
  ConsisteTabelaPermiteLancAceita(DataSet, Tabela, Campo);
}

quint64 MarcaCodigosAceitos() { return CodigosAceitosDaOperacao() ? CodigosAceitos.Marca : 0; }

bool ConsisteTabelaPermiteLancAceita(TDataSet* DataSet, const QString& Tabela, const QString& Campo)
{
  const QString codigo = DataSet->FieldByName(Campo)->AsString();
  if (codigo.isEmpty())
    return false;
  // a record without the company column goes by the checks below to their message
  const TField* campoColigada = DataSet->FindFieldLatin1("CODCOLIGADA");
  const QVariant coligada = campoColigada ? campoColigada->Value() : QVariant();
  QSet<TCodigoAceito>* aceitos = campoColigada ? CodigosAceitosDaOperacao() : nullptr;
  TCodigoAceito chave;
  if (aceitos) {
    chave = {Tabela, Campo, DefaultConnection(), coligada.isNull(), coligada.toLongLong(), codigo};
    if (aceitos->contains(chave))
      return true;
  }
  const FormatosRegistro* reg = FormatosRegistroDe(Tabela);
  if (!reg)
    throw Exception(QStringLiteral("Tabela \"%1\" não aceita na consistência de lançamentos.").arg(Tabela));
  // the registry's code column has the field's name; only its own is accepted
  if (Campo.compare(QLatin1String(reg->campo), Qt::CaseInsensitive) != 0)
    throw Exception(QStringLiteral("Campo \"%1\" não pertence à tabela \"%2\".").arg(Campo, Tabela));
  // a registry row is read once while an operation keeps its reads
  const QVariantList linha =
      LinhaDaOperacao(FormatosSqlRegistro(*reg),
                      {campoColigada ? coligada : DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                       codigo});
  QVariant permite, ativo;
  if (linha.size() >= 2) {
    permite = linha.at(0);
    ativo = linha.at(1);
  }
  if (aceitos && (permite.isNull() || FormatosFlag(permite)) && FormatosFlag(ativo)) {
    aceitos->insert(chave);
    return true;
  }
  const QString tabela = QString::fromLatin1(reg->tabela);
  QString rotulo;
  if (tabela == QStringLiteral("GCCUSTO"))
    rotulo = QStringLiteral("Centro de Custo");
  else if (tabela == QStringLiteral("GDEPTO"))
    rotulo = QStringLiteral("Departamento");
  else {
    const TPECXParametros* p = ParametrosPecuno();
    const QString nomes[] = {p->NomeTabOp1, p->NomeTabOp2, p->NomeTabOp3, p->NomeTabOp4, p->NomeTabOp5};
    rotulo = nomes[tabela.right(1).toInt() - 1];
  }
  if (!permite.isNull() && !FormatosFlag(permite))
    throw Exception(QStringLiteral("%1 \"%2\" não permite lançamentos.").arg(rotulo, codigo));
  if (!FormatosFlag(ativo) && !(ParametrosPecuno()->PermiteBxLanCCInativo && DataSet->State() != dsInsert))
    throw Exception(QStringLiteral("%1 \"%2\" não está ativo(a).").arg(rotulo, codigo));
  return false;
}

void GuardaTabelaPermiteLanc(const QString& Tabela, const QVariant& Coligada, const QString& Codigo,
                             const QVariantList& Linha)
{
  if (const FormatosRegistro* reg = FormatosRegistroDe(Tabela)) {
    GuardaLinhaDaOperacao(FormatosSqlRegistro(*reg), {Coligada, Codigo}, Linha);
    // the check goes by the row kept now
    if (QSet<TCodigoAceito>* aceitos = CodigosAceitosDaOperacao()) {
      aceitos->clear();
      ++CodigosAceitos.Marca;
    }
  }
}

void CondicaoColigadaCliFor(QString& Filtro)
{
  Filtro = QStringLiteral("(CODCOLIGADA = %1").arg(PlenorbQX()->CodColigada);
  if (ParametrosPecuno()->AceitaCfoGlobal)
    Filtro += QStringLiteral(" OR CODCOLIGADA = 0");
  Filtro += u')';
}

void ListaCamposPreenchidos(TDataSet* DataSet, QString& Campos, QString& Valores)
{
  QStringList nomes, textos;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (f->FieldName.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0 || f->IsNull())
      continue;
    const QString texto = f->AsString();
    if (texto.isEmpty())
      continue;
    nomes << FormatosItemVirgula(f->FieldName);
    textos << FormatosItemVirgula(texto);
  }
  Campos = nomes.join(u',');
  Valores = textos.join(u',');
}

void MostraNoBlocoDeNotas(const QString& Arquivo) { WriteLogLine(Arquivo, false); }
