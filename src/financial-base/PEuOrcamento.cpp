#include "PEuOrcamento.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <vector>

namespace {

const QString kOrcSeparadores = QStringLiteral(",./:;");

// The answer of an event equals the dialog result N.
bool OrcRespostaE(const QVariant& Resposta, int N)
{
  if (Resposta.typeId() == QMetaType::QString || !Resposta.isValid())
    return false;
  bool ok = false;
  const int valor = Resposta.toInt(&ok);
  return ok && valor == N;
}

QString OrcValorTexto(Currency Valor)
{
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  QString formato = QStringLiteral("#,##0");
  if (casas > 0)
    formato += QStringLiteral(".") + QString(casas, QLatin1Char('0'));
  return DbConvert::FormatFloat(formato, Valor.ToDouble());
}

// %1..%9 of Modelo replaced by Args in one pass (a value holding "%2" stays as it is).
QString OrcFormata(const QString& Modelo, const QStringList& Args)
{
  QString texto;
  for (int i = 0; i < Modelo.size(); ++i) {
    if (Modelo[i] == QLatin1Char('%') && i + 1 < Modelo.size() && Modelo[i + 1].isDigit()) {
      const int n = Modelo[i + 1].digitValue();
      if (n >= 1 && n <= Args.size()) {
        texto += Args[n - 1];
        ++i;
        continue;
      }
    }
    texto += Modelo[i];
  }
  return texto;
}

Currency OrcMoeda(TField* Campo) { return Campo->IsNull() ? Currency() : Currency(Campo->AsFloat()); }

Currency OrcAbs(Currency Valor) { return Valor < Currency() ? -Valor : Valor; }

// A key of the line tables as one text, for look-ups in memory.
QString OrcChaveTexto(const QVariantList& Valores)
{
  QStringList partes;
  for (const QVariant& v : Valores)
    partes << v.toString();
  return partes.join(QChar(0x1f));
}

bool OrcUsaRateio()
{
  const TPECXParametros* p = ParametrosPecuno();
  return p->ConsiderarRatNoOrcamento && p->ObrigUsarRatCCu != 4;
}

bool OrcDoisNiveis() { return ParametrosPecuno()->NumeroDeNiveisOrcamento == 2; }

}  // namespace

TOrcamento::~TOrcamento() = default;

QString TOrcamento::CampoTabelaOrcamento()
{
  switch (ParametrosPecuno()->TabNivel2Orcamento) {
  case 201: return QStringLiteral("CODTB2PCN");
  case 202: return QStringLiteral("CODTB3PCN");
  case 203: return QStringLiteral("CODTB4PCN");
  case 204: return QStringLiteral("CODTB5PCN");
  default: return QStringLiteral("CODTB1PCN");
  }
}

QString TOrcamento::NomeTabelaSegundoNivel()
{
  const TPECXParametros* p = ParametrosPecuno();
  switch (p->TabNivel2Orcamento) {
  case 200: return p->NomeTabOp1;
  case 201: return p->NomeTabOp2;
  case 202: return p->NomeTabOp3;
  case 203: return p->NomeTabOp4;
  case 204: return p->NomeTabOp5;
  default: return QStringLiteral("Segundo Nível");
  }
}

QStringList TOrcamento::CodigosSuperiores(const QString& Codigo)
{
  QStringList superiores;
  QString codigo = Codigo;
  while (!codigo.isEmpty()) {
    int corte = -1;
    for (int i = codigo.size() - 1; i >= 0 && corte < 0; --i)
      if (kOrcSeparadores.contains(codigo[i]))
        corte = i;
    if (corte <= 0)
      break;
    codigo = codigo.left(corte);
    superiores << codigo;
  }
  return superiores;
}

std::unique_ptr<TOrcamento> TOrcamento::Cria(std::unique_ptr<TOrcamento> Atual)
{
  const bool depto = ParametrosPecuno()->TabNivel1Orcamento == 106;
  if (Atual && Atual->PorDepartamento() == depto)
    return Atual;
  std::unique_ptr<TOrcamento> novo;
  if (depto)
    novo = std::make_unique<TOrcamentoDepto>();
  else
    novo = std::make_unique<TOrcamentoCCusto>();
  if (Atual) {
    novo->OnAvisaOrcamentoAtingido = Atual->OnAvisaOrcamentoAtingido;
    novo->OnLiberaOrcamentoPorSenha = Atual->OnLiberaOrcamentoPorSenha;
  }
  return novo;
}

QString TOrcamento::CondicaoChave(const QString& Prefixo, const QStringList& Colunas) const
{
  QStringList partes;
  for (const QString& c : Colunas)
    partes << QStringLiteral("%1%2 = :%2").arg(Prefixo, c);
  return partes.join(QStringLiteral(" AND       "));
}

void TOrcamento::TrataOrcamentoAtingido(const QString& Mensagem)
{
  const TPECXParametros* p = ParametrosPecuno();
  QVariant resposta;
  switch (p->ControlarLanPorOrc) {
  case 1:
    resposta = 7;
    if (OnAvisaOrcamentoAtingido) {
      resposta = Mensagem + (p->ControlarOrcBxInc != 0 ? QStringLiteral("Deseja Incluir/Alterar o lançamento?")
                                                       : QStringLiteral("Deseja Baixar o lançamento?"));
      OnAvisaOrcamentoAtingido(this, resposta);
    }
    if (OrcRespostaE(resposta, 7))
      throw Exception(Mensagem);
    break;
  case 2: throw Exception(Mensagem);
  case 3:
    resposta = 6;
    if (OnLiberaOrcamentoPorSenha) {
      resposta = Mensagem + QStringLiteral("\r");
      OnLiberaOrcamentoPorSenha(this, resposta);
    }
    if (OrcRespostaE(resposta, 6))
      throw Exception(Mensagem);
    break;
  default: break;
  }
}

void TOrcamento::ConfereLimite(const QString& Modelo, QStringList Args, Currency Previsto, Currency Realizado,
                               Currency Valor)
{
  const Currency previsto = OrcAbs(Previsto), realizado = OrcAbs(Realizado + Valor);
  if (!(previsto < realizado))
    return;
  Args << OrcValorTexto(previsto) << OrcValorTexto(realizado);
  TrataOrcamentoAtingido(OrcFormata(Modelo, Args));
}

bool TOrcamento::LinhaUpdate(const QVariantList& Orcamento, const TChaveOrcamento& Chave, Currency Valor)
{
  QVariantList params{Valor.ToDouble()};
  params << Orcamento;
  AdicionaParametrosChave(params, Chave);
  return ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTOCCUSTO set VALORREALIZADO = VALORREALIZADO + "
                                       ":VALORREALIZADO WHERE CODCOLIGADA =:CODCOLIGADA AND       IDORCAMENTO "
                                       "=:IDORCAMENTO AND       ") +
                            CondicaoChave(QString(), ColunasLinha()),
                        params) > 0;
}

void TOrcamento::AtualizaRealizado(int CodColigada, const TChaveOrcamento& Chave, const QString& CodSegundoNivel,
                                   int PagRec, const QString& CodTdo, const QDate& Data, Currency Valor, bool Consiste)
{
  const TPECXParametros* p = ParametrosPecuno();
  ConsisteOrcamento = Consiste;
  if (!p->AtualizarValorOrcAutomatico || Valor == Currency() || CodigoLinha(Chave).isEmpty())
    return;
  const QVariant classe = ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO (NOLOCK) WHERE CODCOLIGADA = :1 "
                                                      "AND       CODTDO = :2"),
                                       {CodColigada, CodTdo}, QVariant());
  if (!classe.isNull() && classe.toInt() == 4)
    return;
  if (PagRec == 1)
    ConsisteOrcamento = false;
  else if (PagRec == 2)
    Valor = -Valor;
  const bool confere = ConsisteOrcamento && p->ControlarLanPorOrc != 0;
  struct Orc {
    int Id;
    QString Descricao;
    Currency Previsto, Realizado;
  };
  std::vector<Orc> orcamentos;
  {
    const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDORCAMENTO, DESCRICAO, VALORPREVISTO, "
                                               "VALORREALIZADO FROM FORCAMENTO (NOLOCK) WHERE CODCOLIGADA "
                                               "=:CODCOLIGADA AND       :DATA BETWEEN DATAINICIAL AND DATAFINAL "
                                               "ORDER BY IDORCAMENTO"),
                                {CodColigada, QDateTime(Data, QTime(0, 0))});
    for (; !q->Eof(); q->Next())
      orcamentos.push_back({q->FieldByName(QStringLiteral("IDORCAMENTO"))->AsInteger(),
                            q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                            OrcMoeda(q->FieldByName(QStringLiteral("VALORPREVISTO"))),
                            OrcMoeda(q->FieldByName(QStringLiteral("VALORREALIZADO")))});
  }
  const QString chaveLinha = CondicaoChave(QString(), ColunasLinha());
  const QString campoTab = CampoTabelaOrcamento();
  for (const Orc& o : orcamentos) {
    if (p->TblAtualizaLanEmOrcMesmaNat &&
        !((PagRec == 2 && o.Previsto < Currency()) || (PagRec == 1 && o.Previsto > Currency())))
      continue;
    const QVariantList orc{CodColigada, o.Id};
    QVariantList chave;
    AdicionaParametrosChave(chave, Chave);
    if (OrcDoisNiveis()) {
      if (confere) {
        const auto d = OpenSQLQuery(QStringLiteral("SELECT %1, VALORPREVISTO, VALORREALIZADO FROM FORCAMENTDETALHE "
                                                   "(NOLOCK) WHERE CODCOLIGADA =:CODCOLIGADA AND       IDORCAMENTO "
                                                   "=:IDORCAMENTO AND       %2 AND       %3 =:%3")
                                        .arg(CampoChaveLinha(), chaveLinha, campoTab),
                                    orc + chave + QVariantList{CodSegundoNivel});
        if (!d->IsEmpty())
          ConfereLimite(QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido para o %1 '%2' "
                                       "%3 '%4' no orçamento '%5'. \rO Valor Previsto é de '%6' e o Valor já "
                                       "Realizado é de '%7'."),
                        {NomeChaveLinha(), d->Fields(0)->AsString(), NomeTabelaSegundoNivel(), CodSegundoNivel,
                         o.Descricao},
                        OrcMoeda(d->Fields(1)), OrcMoeda(d->Fields(2)), Valor);
      }
      ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTDETALHE set VALORREALIZADO = VALORREALIZADO + :VALORREALIZADO "
                                    "WHERE CODCOLIGADA =:CODCOLIGADA AND       IDORCAMENTO =:IDORCAMENTO AND       "
                                    "%1 AND       %2 =:%2")
                         .arg(chaveLinha, campoTab),
                     QVariantList{Valor.ToDouble()} + orc + chave + QVariantList{CodSegundoNivel});
    }
    if (confere) {
      const auto l = OpenSQLQuery(QStringLiteral("SELECT %1, VALORPREVISTO, VALORREALIZADO FROM FORCAMENTOCCUSTO "
                                                 "(NOLOCK) WHERE CODCOLIGADA =:CODCOLIGADA AND       IDORCAMENTO "
                                                 "=:IDORCAMENTO AND       %2")
                                      .arg(CampoChaveLinha(), chaveLinha),
                                  orc + chave);
      if (!l->IsEmpty())
        ConfereLimite(QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido para o %1 '%2' no "
                                     "orçamento '%3'. \rO Valor Previsto é de '%4' e o Valor já Realizado é de '%5'."),
                      {NomeChaveLinha(), l->Fields(0)->AsString(), o.Descricao}, OrcMoeda(l->Fields(1)),
                      OrcMoeda(l->Fields(2)), Valor);
    }
    LinhaUpdate(orc, Chave, Valor);
    if (!p->OrcamentoHierarquico)
      continue;
    for (const QString& superior : CodigosSuperiores(CodigoLinha(Chave)))
      LinhaUpdate(orc, ComCodigo(Chave, superior), Valor);
    if (confere)
      ConfereLimite(QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido no orçamento '%1'. "
                                   "\rO Valor Previsto é de '%2' e o Valor já Realizado é de '%3'."),
                    {o.Descricao}, o.Previsto, o.Realizado, Valor);
    ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTO set VALORREALIZADO = VALORREALIZADO + :VALORREALIZADO WHERE "
                                  "CODCOLIGADA =:CODCOLIGADA AND       IDORCAMENTO =:IDORCAMENTO"),
                   QVariantList{Valor.ToDouble()} + orc);
  }
}

// The sum of the entries of one key (or, Agrupado, of every key, the key columns
// selected and grouped first). Parameters: company, dates, the mode's values, the key
// (not when grouped), the second-level code (not when grouped).
QString TOrcamento::SqlRealizado(bool Consolidado, bool ComSegundoNivel, int PagRec, bool Agrupado) const
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool rateio = OrcUsaRateio();
  const bool baixa = Consolidado && p->ControlarOrcBxInc == 0;
  const QString valor = rateio ? QStringLiteral("R.VALOR")
                               : (baixa ? QStringLiteral("L.VALORBAIXADO") : QStringLiteral("L.VALORORIGINAL"));
  const QString prefixoChave = rateio ? QStringLiteral("R.") : QStringLiteral("L.");
  QStringList colunasGrupo;
  if (Agrupado) {
    for (const QString& c : ColunasLancamento())
      colunasGrupo << prefixoChave + c;
    if (ComSegundoNivel)
      colunasGrupo << QStringLiteral("L.") + CampoTabelaOrcamentoLan();
  }
  QString sql = QStringLiteral("SELECT ");
  if (Agrupado)
    sql += colunasGrupo.join(QStringLiteral(", ")) + QStringLiteral(", ");
  sql += QStringLiteral("SUM ((3-L.PAGREC*2) * %1) AS SOMAVALOR FROM FLAN L (NOLOCK)").arg(valor);
  if (rateio)
    sql +=
        QStringLiteral(" INNER JOIN %1 R ON R.CODCOLIGADA = L.CODCOLIGADA AND R.IDLAN = L.IDLAN").arg(TabelaRateio());
  // an entry whose document type has no row is not a forecast
  if (Consolidado && !baixa)
    sql += QStringLiteral(" LEFT JOIN FTDO D ON D.CODCOLIGADA = L.CODCOLIGADA AND D.CODTDO = L.CODTDO");
  sql += QStringLiteral(" WHERE L.CODCOLIGADA = :CODCOLIGADA AND       ");
  if (!Consolidado)
    sql += QStringLiteral(
        "L.DATAVENCIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL AND       L.CODTDO = :CODTDO AND "
        "      L.STATUSLAN = :STATUSLAN");
  else if (baixa)
    sql += QStringLiteral(
        "L.DATABAIXA BETWEEN :DATAINICIAL AND :DATAFINAL AND       L.STATUSLAN = :STATUSLAN AND "
        "      L.NFOUDUP <> :DUPOUNF");
  else
    sql += QStringLiteral(
        "L.DATAVENCIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL AND       L.STATUSLAN IN "
        "(:STATUSLANABERTO, :STATUSLANBAIXADO) AND       L.NFOUDUP <> :DUPOUNF AND       "
        "(D.EDEVOLUCAO IS NULL OR D.EDEVOLUCAO <> :EDEVOLUCAO)");
  if (Consolidado && p->TblAtualizaLanEmOrcMesmaNat)
    sql += QStringLiteral(" AND L.PAGREC = ") + (PagRec == 1 ? QStringLiteral("1") : QStringLiteral("2"));
  if (Agrupado) {
    sql += QStringLiteral(" GROUP BY ") + colunasGrupo.join(QStringLiteral(", "));
  } else {
    sql += QStringLiteral(" AND       ") + CondicaoChave(prefixoChave, ColunasLancamento());
    if (ComSegundoNivel)
      sql += QStringLiteral(" AND L.%1 = :%1").arg(CampoTabelaOrcamentoLan());
  }
  return sql;
}

namespace {

QVariantList OrcParametrosModo(bool Consolidado, const QString& CodTdo)
{
  if (!Consolidado)
    return {CodTdo, 0};
  if (ParametrosPecuno()->ControlarOrcBxInc == 0)
    return {1, 1};
  return {0, 1, 1, 4};
}

}  // namespace

Currency TOrcamento::CalculaRealizado(bool Consolidado, int CodColigada, const QVariant& DataInicial,
                                      const QVariant& DataFinal, const TChaveOrcamento& Chave,
                                      const QString& CodSegundoNivel, int PagRec, const QString& CodTdo)
{
  const bool segundo = !CodSegundoNivel.isEmpty();
  QVariantList params{CodColigada, DataInicial, DataFinal};
  params << OrcParametrosModo(Consolidado, CodTdo);
  AdicionaParametrosChave(params, Chave);
  if (segundo)
    params << CodSegundoNivel;
  const auto q = OpenSQLQuery(SqlRealizado(Consolidado, segundo, PagRec, false), params);
  return OrcMoeda(q->Fields(0));
}

void TOrcamento::RecalculaRealizado()
{
  const TPECXParametros* p = ParametrosPecuno();
  const int coligada = CodColigadaAtual();
  const bool doisNiveis = OrcDoisNiveis();
  const QStringList colunasLinha = ColunasLinha();
  const int nChave = colunasLinha.size();
  const QString campoTab = CampoTabelaOrcamento();
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // the rows are locked in the order a booking writes them
    if (doisNiveis)
      ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTDETALHE SET VALORREALIZADO = 0 WHERE CODCOLIGADA = :1"),
                     {coligada});
    ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTOCCUSTO SET VALORREALIZADO = 0 WHERE CODCOLIGADA = :1"), {coligada});
    ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTO SET VALORREALIZADO = VALORREALIZADO WHERE CODCOLIGADA = :1"),
                   {coligada});
    struct Orc {
      int Id;
      Currency Previsto;
      QVariant Inicial, Final;
    };
    std::vector<Orc> orcamentos;
    {
      const auto q = OpenSQLQuery(QStringLiteral("SELECT IDORCAMENTO, VALORPREVISTO, DATAINICIAL, DATAFINAL FROM "
                                                 "FORCAMENTO WHERE CODCOLIGADA = :1 ORDER BY IDORCAMENTO ASC"),
                                  {coligada});
      for (; !q->Eof(); q->Next())
        orcamentos.push_back(
            {q->Fields(0)->AsInteger(), OrcMoeda(q->Fields(1)), q->Fields(2)->Value(), q->Fields(3)->Value()});
    }
    const QString condLinha = CondicaoChave(QString(), colunasLinha);
    for (const Orc& o : orcamentos) {
      const int pagRec = o.Previsto > Currency() ? 1 : 2;
      QVariantList params{coligada, o.Inicial, o.Final};
      params << OrcParametrosModo(true, QString());
      // sums per key (and per key and second-level code)
      QHash<QString, Currency> somas, somasDetalhe;
      std::vector<std::pair<QVariantList, Currency>> grupos;
      {
        const auto q = OpenSQLQuery(SqlRealizado(true, false, pagRec, true), params);
        for (; !q->Eof(); q->Next()) {
          QVariantList chave;
          bool vazia = false;
          for (int i = 0; i < nChave; ++i) {
            chave << q->Fields(i)->Value();
            vazia = vazia || q->Fields(i)->IsNull() || q->Fields(i)->AsString().isEmpty();
          }
          if (!vazia)
            grupos.emplace_back(chave, OrcMoeda(q->Fields(nChave)));
        }
      }
      if (doisNiveis) {
        const auto q = OpenSQLQuery(SqlRealizado(true, true, pagRec, true), params);
        for (; !q->Eof(); q->Next()) {
          QVariantList chave;
          for (int i = 0; i <= nChave; ++i)
            chave << q->Fields(i)->Value();
          somasDetalhe[OrcChaveTexto(chave)] += OrcMoeda(q->Fields(nChave + 1));
        }
      }
      struct Linha {
        QVariantList Chave;
        Currency Previsto, Realizado;
      };
      std::vector<Linha> linhas;
      QHash<QString, int> indice;
      {
        const auto q = OpenSQLQuery(QStringLiteral("SELECT %1, VALORPREVISTO FROM FORCAMENTOCCUSTO WHERE "
                                                   "CODCOLIGADA = :1 AND IDORCAMENTO = :2")
                                        .arg(colunasLinha.join(QStringLiteral(", "))),
                                    {coligada, o.Id});
        for (; !q->Eof(); q->Next()) {
          Linha l;
          for (int i = 0; i < nChave; ++i)
            l.Chave << q->Fields(i)->Value();
          l.Previsto = OrcMoeda(q->Fields(nChave));
          const QString texto = OrcChaveTexto(l.Chave);
          if (!indice.contains(texto))
            indice.insert(texto, int(linhas.size()));
          linhas.push_back(l);
        }
      }
      Currency total;
      for (const auto& [chave, soma] : grupos) {
        if (soma == Currency())
          continue;
        const auto it = indice.constFind(OrcChaveTexto(chave));
        if (it != indice.constEnd()) {
          // a line planned at 0 gets only what its lower lines pass up
          if (linhas[*it].Previsto == Currency())
            continue;
          linhas[*it].Realizado += soma;
        } else if (!p->OrcamentoHierarquico) {
          continue;
        }
        if (!p->OrcamentoHierarquico)
          continue;
        total += soma;
        QVariantList superior = chave;
        for (const QString& codigo : CodigosSuperiores(chave.last().toString())) {
          superior.last() = codigo;
          const auto sup = indice.constFind(OrcChaveTexto(superior));
          if (sup != indice.constEnd())
            linhas[*sup].Realizado += soma;
        }
      }
      for (const Linha& l : linhas) {
        if (l.Realizado == Currency())
          continue;
        QVariantList valores{l.Realizado.ToDouble(), coligada, o.Id};
        valores << l.Chave;
        ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTOCCUSTO SET VALORREALIZADO = :1 WHERE CODCOLIGADA = :2 AND "
                                      "IDORCAMENTO = :3 AND ") +
                           condLinha,
                       valores);
      }
      if (doisNiveis) {
        std::vector<QVariantList> detalhes;
        {
          const auto q = OpenSQLQuery(QStringLiteral("SELECT %1, %2, VALORPREVISTO FROM FORCAMENTDETALHE WHERE "
                                                     "CODCOLIGADA = :1 AND IDORCAMENTO = :2")
                                          .arg(colunasLinha.join(QStringLiteral(", ")), campoTab),
                                      {coligada, o.Id});
          for (; !q->Eof(); q->Next()) {
            if (OrcMoeda(q->Fields(nChave + 1)) == Currency())
              continue;
            QVariantList chave;
            for (int i = 0; i <= nChave; ++i)
              chave << q->Fields(i)->Value();
            detalhes.push_back(chave);
          }
        }
        for (const QVariantList& chave : detalhes) {
          const Currency valor = somasDetalhe.value(OrcChaveTexto(chave));
          if (valor == Currency())
            continue;
          QVariantList valores{valor.ToDouble(), coligada, o.Id};
          valores << chave;
          ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTDETALHE SET VALORREALIZADO = :1 WHERE CODCOLIGADA = :2 AND "
                                        "IDORCAMENTO = :3 AND %1 AND %2 = :%2")
                             .arg(condLinha, campoTab),
                         valores);
        }
      }
      if (p->OrcamentoHierarquico)
        ExecSQLCommand(QStringLiteral("UPDATE FORCAMENTO SET VALORREALIZADO = :1 WHERE CODCOLIGADA = :2 AND "
                                      "IDORCAMENTO = :3"),
                       {total.ToDouble(), coligada, o.Id});
    }
  } catch (...) {
    if (propria)
      db->Rollback();
    throw;
  }
  if (propria)
    db->Commit();
}

QStringList TOrcamentoCCusto::ColunasLinha() const { return {QStringLiteral("CODCCUSTO")}; }
QStringList TOrcamentoCCusto::ColunasLancamento() const { return {QStringLiteral("CODCCUSTO")}; }
void TOrcamentoCCusto::AdicionaParametrosChave(QVariantList& Params, const TChaveOrcamento& Chave) const
{
  Params << Chave.CodCCusto;
}
TChaveOrcamento TOrcamentoCCusto::ComCodigo(const TChaveOrcamento& Chave, const QString& Codigo) const
{
  TChaveOrcamento c = Chave;
  c.CodCCusto = Codigo;
  return c;
}

QStringList TOrcamentoDepto::ColunasLinha() const { return {QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPTO")}; }
QStringList TOrcamentoDepto::ColunasLancamento() const
{
  return {QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")};
}
void TOrcamentoDepto::AdicionaParametrosChave(QVariantList& Params, const TChaveOrcamento& Chave) const
{
  Params << Chave.CodFilial << Chave.CodDepto;
}
TChaveOrcamento TOrcamentoDepto::ComCodigo(const TChaveOrcamento& Chave, const QString& Codigo) const
{
  TChaveOrcamento c = Chave;
  c.CodDepto = Codigo;
  return c;
}
