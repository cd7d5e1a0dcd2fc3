#include "MDEstoqueAtualizacao.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

QVariant Zero(const QVariant& V) { return V.isNull() ? QVariant(0.0) : V; }

}  // namespace

void TBaseAtualizacao::MontaComando(const QVariantList& Chave)
{
  SQL.clear();
  Valores.clear();
  if (Existe)
    MontaAlteracao(Chave);
  else
    MontaInclusao(Chave);
}

int TBaseAtualizacao::Executa() { return ExecSQLCommand(SQL, Valores); }

void TBaseAtualizacao::ExecutaComOProximo() { ExecSQLCommandWithNextDB(nullptr, SQL, Valores); }

void TBaseAtualizacao::Linha(const QString& Texto, const QVariant& Valor)
{
  SQL += Texto;
  if (Texto.contains(u':'))
    Valores << Valor;
}

void TBaseAtualizacao::Linha(const QString& Texto, const QVariantList& Vals)
{
  SQL += Texto;
  Valores << Vals;
}

void TBaseAtualizacao::CortaVirgula()
{
  const int i = SQL.lastIndexOf(u',');
  if (i >= 0)
    SQL.truncate(i);
}

// TLoteAtualizacao

void TLoteAtualizacao::MontaInclusao(const QVariantList& K)
{
  // the same text for every lot, made once
  static const QString texto = [] {
    QString cols, marcas;
    for (int n = 1; n <= 10; ++n) {
      cols += QStringLiteral("SALDOFISICO%1, ").arg(n);
      marcas += QStringLiteral(":SALDOFISICO%1, ").arg(n);
    }
    return QStringLiteral("INSERT INTO TLOTEPRDLOC(") + cols +
           QStringLiteral("CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE) ") + QStringLiteral(" VALUES(") + marcas +
           QStringLiteral(":CODCOLIGADA, :IDPRD, :CODFILIAL, :CODLOC, :IDLOTE) ");
  }();
  QVariantList v;
  v.reserve(10 + K.size());
  for (int n = 1; n <= 10; ++n)
    v << Zero(Saldo[n]);
  v << K;
  Linha(texto, v);
}

void TLoteAtualizacao::MontaAlteracao(const QVariantList& K)
{
  static const QStringList parcelas = [] {
    QStringList p{QString()};
    for (int n = 1; n <= 10; ++n)
      p << QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1,").arg(n);
    return p;
  }();
  Linha(QStringLiteral("UPDATE TLOTEPRDLOC SET"));
  for (int n = 1; n <= 10; ++n)
    if (!Saldo[n].isNull())
      Linha(parcelas.at(n), Saldo[n]);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"), QVariantList{K[0], K[1]});
  Linha(QStringLiteral(" AND CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC AND IDLOTE = :IDLOTE "),
        QVariantList{K[2], K[3], K[4]});
}

void TLoteAtualizacao::Limpa()
{
  Saldo = {};
  Existe = false;
  Confere = true;
}

// TGradeAtualizacao

void TGradeAtualizacao::MontaInclusao(const QVariantList& K)
{
  QVariantList v;
  Linha(QStringLiteral(" INSERT INTO TITMGRDPRDLOC ( "));
  for (int n = 1; n <= 10; ++n)
    Linha(QStringLiteral(" SALDOFISICO%1,").arg(n));
  Linha(QStringLiteral(" CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, CODGRD, NSEQITMGRD ) values ( "));
  for (int n = 1; n <= 10; ++n)
    Linha(QStringLiteral(" :SALDOFISICO%1,").arg(n), Zero(Saldo[n]));
  Linha(QStringLiteral(" :CODCOLIGADA, :CODFILIAL, :CODLOC, :IDPRD, :CODGRD, :NSEQITMGRD ) "),
        QVariantList{K[0], K[2], K[3], K[1], K[4], K[5]});
}

void TGradeAtualizacao::MontaAlteracao(const QVariantList& K)
{
  Linha(QStringLiteral(" UPDATE TITMGRDPRDLOC SET"));
  for (int n = 1; n <= 10; ++n)
    if (!Saldo[n].isNull())
      Linha(QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1,").arg(n), Saldo[n]);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL "), QVariantList{K[0], K[2]});
  Linha(QStringLiteral(" AND   CODLOC = :CODLOC AND IDPRD = :IDPRD AND CODGRD = :CODGRD "),
        QVariantList{K[3], K[1], K[4]});
  Linha(QStringLiteral(" AND   NSEQITMGRD = :NSEQITMGRD "), K[5]);
}

void TGradeAtualizacao::Limpa()
{
  Saldo = {};
  Existe = false;
  Confere = true;
}

// TPrdLocAtualizacao

void TPrdLocAtualizacao::MontaInclusao(const QVariantList& K)
{
  QStringList cols{QStringLiteral("CUSTOREPOSICAO"), QStringLiteral("CUSTOREPOSICAOB"), QStringLiteral("CUSTOUNITARIO"),
                   QStringLiteral("CUSTOMEDIO"), QStringLiteral("SALDOFINANCEIRO2")};
  QVariantList v{Zero(CustoReposicao), Zero(CustoReposicaoB), Zero(CustoUnitario), Zero(CustoMedio),
                 Zero(SaldoFinanceiro2)};
  const std::pair<const char*, const QVariant*> datas[] = {{"DATACUSTOREPOSICAO", &DataCustoReposicao},
                                                           {"DATACUSTOREPOSICAOB", &DataCustoReposicaoB},
                                                           {"DATACUSTOMEDIO", &DataCustoMedio},
                                                           {"DATACUSTOUNITARIO", &DataCustoUnitario},
                                                           {"PRATELEIRA", &Prateleira}};
  for (const auto& [nome, valor] : datas)
    if (!valor->isNull()) {
      cols << QLatin1String(nome);
      v << *valor;
    }
  for (int n = 1; n <= 10; ++n) {
    cols << QStringLiteral("SALDOFISICO%1").arg(n);
    v << Zero(Saldo[n]);
  }
  QString marcas;
  for (const QString& c : cols)
    marcas += QStringLiteral(" :%1,").arg(c);
  v << K;
  Linha(QStringLiteral(" INSERT INTO TPRDLOC ( ") + cols.join(QStringLiteral(", ")) +
            QStringLiteral(", CODCOLIGADA, IDPRD, CODFILIAL, CODLOC ) values ( ") + marcas +
            QStringLiteral(" :CODCOLIGADA, :IDPRD, :CODFILIAL, :CODLOC ) "),
        v);
}

void TPrdLocAtualizacao::MontaAlteracao(const QVariantList& K)
{
  // the same parts for every row, made once
  static const char* const nomes[] = {"CUSTOREPOSICAO", "CUSTOREPOSICAOB",    "CUSTOUNITARIO",
                                      "CUSTOMEDIO",     "DATACUSTOREPOSICAO", "DATACUSTOREPOSICAOB",
                                      "DATACUSTOMEDIO", "DATACUSTOUNITARIO",  "PRATELEIRA"};
  static const QStringList partes = [] {
    QStringList p;
    for (const char* n : nomes)
      p << QStringLiteral(" %1 = :%1,").arg(QLatin1String(n));
    return p;
  }();
  static const QStringList parcelas = [] {
    QStringList p{QString()};
    for (int n = 1; n <= 10; ++n)
      p << QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1,").arg(n);
    return p;
  }();
  static const QStringList colunasSaldo = [] {
    QStringList c{QString()};
    for (int n = 1; n <= 10; ++n)
      c << QStringLiteral("SALDOFISICO%1").arg(n);
    return c;
  }();
  static const QString financeiro = QStringLiteral("SALDOFINANCEIRO2");
  Partes.clear();
  Linha(QStringLiteral(" UPDATE TPRDLOC SET "));
  const QVariant* const valores[] = {&CustoReposicao, &CustoReposicaoB,    &CustoUnitario,
                                     &CustoMedio,     &DataCustoReposicao, &DataCustoReposicaoB,
                                     &DataCustoMedio, &DataCustoUnitario,  &Prateleira};
  for (int i = 0; i < partes.size(); ++i)
    if (!valores[i]->isNull()) {
      Linha(partes.at(i), *valores[i]);
      Partes.push_back({QLatin1String(nomes[i]), false, *valores[i]});
    }
  for (int n = 1; n <= 10; ++n)
    if (!Saldo[n].isNull()) {
      Linha(parcelas.at(n), Saldo[n]);
      Partes.push_back({colunasSaldo.at(n), true, Saldo[n]});
    }
  if (!SaldoFinanceiro2.isNull()) {
    Linha(FinanceiroAbsoluto ? QStringLiteral(" SALDOFINANCEIRO2 = :SALDOFINANCEIRO2,")
                             : QStringLiteral(" SALDOFINANCEIRO2 = SALDOFINANCEIRO2 + :SALDOFINANCEIRO2,"),
          SaldoFinanceiro2);
    Partes.push_back({financeiro, !FinanceiroAbsoluto, SaldoFinanceiro2});
  }
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD AND CODFILIAL = :CODFILIAL AND CODLOC = "
                       ":CODLOC "),
        K);
}

bool TPrdLocAtualizacao::MontaAlteracaoConjunta(const std::vector<const TPrdLocAtualizacao*>& Linhas, QString& Sql,
                                                QVariantList& Vals)
{
  if (Linhas.size() < 2)
    return false;
  const TPrdLocAtualizacao& primeira = *Linhas.front();
  QSet<int> produtos;
  for (const TPrdLocAtualizacao* l : Linhas) {
    if (!l->Existe || l->SQL != primeira.SQL || l->Partes.size() != primeira.Partes.size() || l->Chave.size() != 4 ||
        l->Chave[0] != primeira.Chave[0] || l->Chave[2] != primeira.Chave[2] || l->Chave[3] != primeira.Chave[3])
      return false;
    const int idPrd = l->Chave[1].toInt();
    if (produtos.contains(idPrd))
      return false;
    produtos.insert(idPrd);
  }
  const auto igual = [](const QVariant& A, const QVariant& B) {
    return A.metaType() == B.metaType() && (A.isNull() ? B.isNull() : !B.isNull() && A == B);
  };
  QString sql = QStringLiteral(" UPDATE TPRDLOC SET ");
  QVariantList v;
  for (size_t p = 0; p < primeira.Partes.size(); ++p) {
    const TParte& parte = primeira.Partes[p];
    bool varia = false;
    for (const TPrdLocAtualizacao* l : Linhas)
      varia = varia || !igual(l->Partes[p].Valor, parte.Valor);
    // a sum keeps its own form in each branch, which the database may write otherwise
    const QString soma = parte.Soma ? parte.Coluna + QStringLiteral(" + ") : QString();
    sql += u' ' + parte.Coluna + QStringLiteral(" = ");
    if (!varia) {
      sql += soma + QStringLiteral(":%1,").arg(parte.Coluna);
      v << parte.Valor;
      continue;
    }
    // decimal numbers of one type: a value of another would not keep its column's form
    const QMetaType tipo = parte.Valor.metaType();
    if (tipo != QMetaType::fromType<double>() && tipo != QMetaType::fromType<Currency>())
      return false;
    sql += QStringLiteral("CASE IDPRD");
    for (size_t g = 0; g < Linhas.size(); ++g) {
      if (Linhas[g]->Partes[p].Valor.metaType() != tipo || Linhas[g]->Partes[p].Valor.isNull())
        return false;
      sql += QStringLiteral(" WHEN :P%1_%2 THEN ").arg(p).arg(g) + soma + QStringLiteral(":V%1_%2").arg(p).arg(g);
      v << Linhas[g]->Chave[1] << Linhas[g]->Partes[p].Valor;
    }
    sql += QStringLiteral(" ELSE ") + parte.Coluna + QStringLiteral(" END,");
  }
  sql.chop(1);
  sql += QStringLiteral(
      " WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL AND CODLOC = :CODLOC AND IDPRD IN (");
  v << primeira.Chave[0] << primeira.Chave[2] << primeira.Chave[3];
  for (size_t g = 0; g < Linhas.size(); ++g) {
    sql += QStringLiteral(":I%1, ").arg(g);
    v << Linhas[g]->Chave[1];
  }
  sql.chop(2);
  sql += QStringLiteral(") ");
  Sql = std::move(sql);
  Vals = std::move(v);
  return true;
}

void TPrdLocAtualizacao::Limpa()
{
  Partes.clear();
  CustoReposicao = CustoReposicaoB = CustoUnitario = CustoMedio = SaldoFinanceiro2 = QVariant();
  DataCustoReposicao = DataCustoReposicaoB = DataCustoMedio = DataCustoUnitario = Prateleira = QVariant();
  Saldo = {};
  Existe = false;
  ValoresAlterados = SaldoAlterado = false;
  ConfereAgora = true;
}

// TPrdCustoFilialAtualizacao

void TPrdCustoFilialAtualizacao::MontaInclusao(const QVariantList& K)
{
  QString cols = QStringLiteral("SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO, CUSTOUNITARIO, ");
  QString marcas = QStringLiteral(":SALDOFISICO, :SALDOFINANCEIRO, :CUSTOMEDIO, :CUSTOUNITARIO, ");
  QVariantList v{Zero(SaldoFisico), Zero(SaldoFinanceiro), Zero(CustoMedio), Zero(CustoUnitario)};
  if (!DataCustoMedio.isNull()) {
    cols += QStringLiteral(" DATACUSTOMEDIO,");
    marcas += QStringLiteral(" :DATACUSTOMEDIO,");
    v << DataCustoMedio;
  }
  if (!DataCustoUnitario.isNull()) {
    cols += QStringLiteral(" DATACUSTOUNITARIO,");
    marcas += QStringLiteral(" :DATACUSTOUNITARIO,");
    v << DataCustoUnitario;
  }
  v << K;
  Linha(QStringLiteral("INSERT INTO TPRDCUSTOFILIAL(") + cols + QStringLiteral(" CODCOLIGADA, IDPRD, CODFILIAL ") +
            QStringLiteral(") VALUES(") + marcas + QStringLiteral(" :CODCOLIGADA, :IDPRD, :CODFILIAL)"),
        v);
}

void TPrdCustoFilialAtualizacao::MontaAlteracao(const QVariantList& K)
{
  Linha(QStringLiteral("UPDATE TPRDCUSTOFILIAL SET "));
  if (!SaldoFisico.isNull())
    Linha(QStringLiteral(" SALDOFISICO=SALDOFISICO+:SALDOFISICO,"), SaldoFisico);
  if (!SaldoFinanceiro.isNull())
    Linha(QStringLiteral(" SALDOFINANCEIRO=SALDOFINANCEIRO+:SALDOFINANCEIRO,"), SaldoFinanceiro);
  if (!CustoMedio.isNull())
    Linha(QStringLiteral(" CUSTOMEDIO=:CUSTOMEDIO,"), CustoMedio);
  if (!DataCustoMedio.isNull())
    Linha(QStringLiteral(" DATACUSTOMEDIO=:DATACUSTOMEDIO,"), DataCustoMedio);
  if (!CustoUnitario.isNull())
    Linha(QStringLiteral(" CUSTOUNITARIO=:CUSTOUNITARIO,"), CustoUnitario);
  if (!DataCustoUnitario.isNull())
    Linha(QStringLiteral(" DATACUSTOUNITARIO=:DATACUSTOUNITARIO,"), DataCustoUnitario);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD AND CODFILIAL=:CODFILIAL"), K);
}

void TPrdCustoFilialAtualizacao::Limpa()
{
  SaldoFisico = SaldoFinanceiro = CustoUnitario = CustoMedio = DataCustoUnitario = DataCustoMedio = QVariant();
  CodLoc.clear();
  Existe = false;
}

// TItmMovAtualizacao

void TItmMovAtualizacao::MontaAlteracao(const QVariantList& K)
{
  TemValores = false;
  Linha(QStringLiteral(" UPDATE TITMMOV SET "));
  if (!ValorFinanceiro.isNull()) {
    Linha(QStringLiteral(" VALORFINANCEIRO = :VALORFINANCEIRO,"), ValorFinanceiro);
    TemValores = true;
  }
  if (!ValorUnitario.isNull()) {
    Linha(QStringLiteral(" VALORUNITARIO = :VALORUNITARIO,"), ValorUnitario);
    TemValores = true;
  }
  if (!FlagEfeitoSaldo.isNull())
    Linha(QStringLiteral(" FLAGEFEITOSALDO = :FLAGEFEITOSALDO,"), FlagEfeitoSaldo.toInt());
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "), QVariantList{K[0], K[1]});
  if (!(GravaTipo && !TemValores))
    Linha(QStringLiteral("AND NSEQITMMOV = :NSEQITMMOV "), K[2]);
}

namespace {

const QString kPorItem = QStringLiteral("AND NSEQITMMOV = :NSEQITMMOV ");

}  // namespace

bool TItmMovAtualizacao::MesmaAlteracao(const TItmMovAtualizacao& Outro) const
{
  if (SQL != Outro.SQL || !SQL.endsWith(kPorItem) || Valores.size() != Outro.Valores.size())
    return false;
  for (qsizetype i = 0; i + 1 < Valores.size(); ++i) {
    const QVariant& a = Valores.at(i);
    const QVariant& b = Outro.Valores.at(i);
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull() || (!a.isNull() && a != b))
      return false;
  }
  return true;
}

namespace {

// The statement of an item change for the items Itens, with its values.
void ComandoItens(const QString& SQL, const QVariantList& Valores, const QVariantList& Itens, QString& Sql,
                  QVariantList& Todos)
{
  if (Itens.size() <= 1 || !SQL.endsWith(kPorItem)) {
    Sql = SQL;
    Todos = Valores;
    return;
  }
  Sql = SQL.chopped(kPorItem.size()) + QStringLiteral("AND NSEQITMMOV IN (");
  for (qsizetype i = 0; i < Itens.size(); ++i)
    Sql += QStringLiteral(":NSEQITMMOV%1, ").arg(i);
  Sql.chop(2);
  Sql += QStringLiteral(") ");
  Todos = Valores.mid(0, Valores.size() - 1) + Itens;
}

}  // namespace

int TItmMovAtualizacao::ExecutaItens(const QVariantList& Itens)
{
  if (Itens.size() <= 1 || !SQL.endsWith(kPorItem))
    return Executa();
  QString sql;
  QVariantList valores;
  ComandoItens(SQL, Valores, Itens, sql, valores);
  return ExecSQLCommand(sql, valores);
}

void TItmMovAtualizacao::ExecutaItensComOProximo(const QVariantList& Itens)
{
  QString sql;
  QVariantList valores;
  ComandoItens(SQL, Valores, Itens, sql, valores);
  ExecSQLCommandWithNextDB(nullptr, sql, valores);
}

void TItmMovAtualizacao::Limpa()
{
  ValorFinanceiro = ValorUnitario = FlagEfeitoSaldo = QVariant();
  TemValores = false;
  Existe = false;
}
