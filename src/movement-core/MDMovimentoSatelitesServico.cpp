// The movement data module: satellite rows made by the service, payment descriptions, the
// names of apportionment rows and the display fields of the satellites.
#include "MDDadosApp.h"
#include "MDMovLookupCalcServices.h"
#include "MDMovimentoServ.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

// Adds a step after the dataset's own handler.
void SsvDepois(TDataSetNotifyEvent& Evento, TDataSetNotifyEvent Passo)
{
  // The previous handler is copied into the closure before Evento is overwritten, so several calls
  // on one event form a chain in the order they were added.
  Evento = [anterior = Evento, Passo](TDataSet* D) {
    if (anterior)
      anterior(D);
    Passo(D);
  };
}

// Adds a step before the dataset's own handler.
void SsvAntes(TDataSetNotifyEvent& Evento, TDataSetNotifyEvent Passo)
{
  // The newest step runs first. When it throws, the handlers behind it do not run, which suits
  // checks that must stop a post before anything is altered.
  Evento = [anterior = Evento, Passo](TDataSet* D) {
    Passo(D);
    if (anterior)
      anterior(D);
  };
}

// A change of the field runs Passo after its own change handler; the fields of a dataset
// without designed fields are made at every opening, so the handler goes on at each.
void SsvAoMudar(TDataSet* D, const char* Campo, std::function<void(TField*)> Passo)
{
  const QString nome = QLatin1String(Campo);
  // The hook sits on AfterOpen and looks the field up by name each time; a field pointer kept from
  // wiring time could belong to an earlier opening.
  SsvDepois(D->AfterOpen, [nome, Passo](TDataSet* Aberto) {
    TField* f = Aberto->FindField(nome);
    if (!f)
      return;
    // The handler found on the field at this opening is kept and runs first, so rules set by other
    // AfterOpen steps still apply.
    f->OnChange = [anterior = f->OnChange, Passo](TField* F) {
      if (anterior)
        anterior(F);
      Passo(F);
    };
  });
}

// A display field computed for each row; a failing lookup leaves it empty.
void SsvExibicao(TDataSet* D, const char* Campo, int Tamanho, std::function<QVariant(TDataSet*)> Valor)
{
  // Does nothing for a missing dataset or when the column is already there, so a column of the
  // query or an earlier display field of that name is left alone.
  if (!D || D->FindField(QLatin1String(Campo)))
    return;
  auto* f = new TStringField(D);
  f->FieldName = QLatin1String(Campo);
  f->setObjectName(f->FieldName);
  f->Size = Tamanho;
  // A calculated field is not read from the query; its text comes from the OnCalcFields step added
  // below.
  f->FieldKind = fkCalculated;
  f->SetDataSet(D);
  const QString nome = f->FieldName;
  SsvDepois(D->OnCalcFields, [nome, Valor](TDataSet* Linha) {
    QVariant v;
    // Calculation runs while rows are being shown, where an error would interrupt the display.
    // Only Exception is caught; other kinds of error still pass through.
    try {
      v = Valor(Linha);
    } catch (const Exception&) {
      v.clear();
    }
    // Written in every case, so a row without a result shows empty text and not a value left from
    // another row.
    Linha->FieldByName(nome)->SetAsString(v.isNull() ? QString() : v.toString());
  });
}

// Gives a null value for a column the dataset does not have, so callers can treat a missing column
// and an empty one alike.
QVariant SsvCampo(TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->Value() : QVariant();
}

// The name of a cost centre or department of the row's company; empty for an empty code.
void SsvNome(TField* Codigo, const QString& SQL, const char* Parametro)
{
  // The dataset is taken from the changed field, which lets one function serve all four
  // apportionment datasets.
  TDataSet* d = Codigo->DataSet();
  TField* nome = d->FindField(QStringLiteral("NOME"));
  if (!nome)
    return;
  if (Codigo->AsString().trimmed().isEmpty()) {
    nome->Clear();
    return;
  }
  // Turns the named parameters into the positional ones ExecSQLValor is given. With CODCCUSTO,
  // "CODCOLIGADA = :CODCOLIGADA AND CODCCUSTO = :CODCCUSTO" becomes "CODCOLIGADA = :1 AND
  // CODCCUSTO = :2". The colon in the search text keeps the column names themselves intact. The
  // value list below must keep this order: company, then code.
  const QString sql = QString(SQL)
                          .replace(QStringLiteral(":CODCOLIGADA"), QStringLiteral(":1"))
                          .replace(u':' + QLatin1String(Parametro), QStringLiteral(":2"));
  // The default is empty text, so a code that is not found does not keep the name of the previous
  // one.
  nome->SetValue(ExecSQLValor(sql, {SsvCampo(d, "CODCOLIGADA"), Codigo->AsString()}, QString()));
}

}  // namespace

// Called at the end of LigaSatelites. The service is reached inside the handlers, at the time of
// the event, so it need not exist yet while the wiring is done.
void TdmMovimento::LigaSatelitesServico()
{
  const auto ds = [this](const char* Nome) { return DataSetPorNome(QLatin1String(Nome)); };
  // A null INATIVO counts as active. It needs its own test because in SQL a comparison of null
  // with 1 is not true.
  FFormaPagamentoDef = Consulta(QStringLiteral("TFormaPagamentoDef"),
                                QStringLiteral("SELECT * FROM TFORMAPAGTO WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                               "(INATIVO IS NULL OR INATIVO <> 1) ORDER BY DESCFORMAPAGTO"),
                                false);

  // new rows the service fills
  const struct {
    const char* Nome;
    // A pointer to the service method that fills a new row. Supporting another dataset takes one
    // more line in this table.
    void (TMovimentoServ::*Passo)();
  } novos[] = {{"TPagamento", &TMovimentoServ::NovoPagamento},
               {"TCTRC", &TMovimentoServ::NovoCTRC},
               {"TMovTransp", &TMovimentoServ::NovoTransporte},
               {"TItemMovBEM", &TMovimentoServ::NovoBemItem},
               {"TPlugin", &TMovimentoServ::NovoPluginItem}};
  for (const auto& n : novos)
    if (TDataSet* d = ds(n.Nome))
      SsvDepois(d->OnNewRecord, [this, passo = n.Passo](TDataSet*) {
        // Without a service, or with one of another class, the cast gives null and the row keeps
        // just the defaults set earlier. The method pointer is copied into the handler because the
        // table is local.
        if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()))
          (s->*passo)();
      });

  // payments: the method's rules, its description kept in the row and shown
  TDataSet* pagamento = ds("TPagamento");
  SsvAoMudar(pagamento, "IDFORMAPAGTO", [this](TField*) {
    if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()))
      s->FormaPagamentoAlterada();
  });
  SsvDepois(pagamento->BeforePost, [this](TDataSet* D) {
    TField* descricao = D->FindField(QStringLiteral("DESCRICAO"));
    const TField* forma = D->FindField(QStringLiteral("IDFORMAPAGTO"));
    if (!descricao || !forma)
      return;
    // The text is fetched again at every post, so DESCRICAO follows the chosen method and whatever
    // was typed there is overwritten.
    QString texto;
    Serv()->DescricaoFormaPagamento(forma->AsInteger(), texto);
    descricao->SetAsString(texto);
  });
  SsvExibicao(pagamento, "DESCFORMAPAGTO", 60, [this](TDataSet* D) -> QVariant {
    // A payment without a method shows nothing and costs no lookup.
    const QVariant forma = SsvCampo(D, "IDFORMAPAGTO");
    if (forma.isNull())
      return QVariant();
    return LookupCalc()->FormaPagamento(MdDadosApp()->GetCodColigada(), forma.toInt(), QStringLiteral("DESCFORMAPAGTO"),
                                        QVariant());
  });

  // apportionment rows read the names of their cost centres and departments
  const QString nomeCCusto = QStringLiteral(
      "(SELECT MAX(G.NOME) FROM GCCUSTO G WHERE G.CODCOLIGADA = R.CODCOLIGADA AND G.CODCCUSTO = R.CODCCUSTO)");
  // MAX makes the subquery yield a single value even if several rows matched, and null when none
  // does; a plain column could fail on duplicates. The cost centre expression above works the same
  // way.
  const QString nomeDepto = QStringLiteral(
      "(SELECT MAX(G.NOME) FROM GDEPTO G WHERE G.CODCOLIGADA = R.CODCOLIGADA AND G.CODDEPARTAMENTO = "
      "R.CODDEPARTAMENTO)");
  // Names come from two places: the subquery when rows are loaded, and SQLNome when a code is
  // changed in an open row. CCusto selects the matching subquery and code column.
  const struct {
    const char* Nome;
    const char* Tabela;
    bool CCusto;
    const char* SQLNome;
  } rateios[] = {
      {"TMovRatCCu", "TMOVRATCCU", true,
       "SELECT NOME FROM GCCUSTO(NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND CODCCUSTO = :CODCCUSTO"},
      {"TItmMovRatCCu", "TITMMOVRATCCU", true,
       "SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCCUSTO = :CODCCUSTO"},
      {"TMovRatDep", "TMOVRATDEP", false,
       "SELECT NOME FROM GDEPTO WHERE CODCOLIGADA = :CODCOLIGADA AND CODDEPARTAMENTO = :CODDEPARTAMENTO"},
      {"TItmMovRatDep", "TITMMOVRATDEP", false,
       "SELECT NOME FROM GDEPTO WHERE CODCOLIGADA = :CODCOLIGADA AND CODDEPARTAMENTO = :CODDEPARTAMENTO"},
  };
  for (const auto& r : rateios) {
    // An apportionment dataset that is missing, or is not a TQXSQuery, is passed over.
    auto* q = qobject_cast<TQXSQuery*>(ds(r.Nome));
    if (!q)
      continue;
    // For TMovRatDep this gives "SELECT R.*, (SELECT MAX(G.NOME) FROM GDEPTO ...) AS NOME FROM
    // TMOVRATDEP R WHERE ...". The alias R is fixed because the subqueries refer to it. Item rows
    // are also selected by movement, not by item.
    q->SetSQLText(QStringLiteral("SELECT R.*, %1 AS NOME FROM %2 R WHERE R.CODCOLIGADA = :CODCOLIGADA AND R.IDMOV = "
                                 ":IDMOV")
                      .arg(r.CCusto ? nomeCCusto : nomeDepto, QLatin1String(r.Tabela)));
    const QString sql = QLatin1String(r.SQLNome);
    const char* codigo = r.CCusto ? "CODCCUSTO" : "CODDEPARTAMENTO";
    // Until the row is reloaded the subquery's name would still belong to the old code, so a
    // change looks the new one up. The pointer codigo refers to a literal and stays valid after
    // the loop.
    SsvAoMudar(q, codigo, [sql, codigo](TField* F) { SsvNome(F, sql, codigo); });
  }

  // referenced norms: the active norms as the grid's choice, the chosen one's text and code
  // in the row
  if (TDataSet* normas = ds("TMovNormaReferenciada")) {
    auto* norma = new TStringField(normas);
    norma->FieldName = QStringLiteral("LookNormaRef");
    norma->setObjectName(norma->FieldName);
    norma->FieldKind = fkLookup;
    norma->Size = 50;
    norma->DisplayLabel = QStringLiteral("Norma");
    // The row's IDNORMAREFERENCIADA is matched with the same column of the list, and the DESCRICAO
    // found there is displayed.
    norma->KeyFields = QStringLiteral("IDNORMAREFERENCIADA");
    norma->LookupKeyFields = QStringLiteral("IDNORMAREFERENCIADA");
    norma->LookupResultField = QStringLiteral("DESCRICAO");
    norma->SetDataSet(normas);
    // The list is attached just before opening because the lookup module may not exist during
    // wiring. When it is absent, the field is left without a lookup dataset.
    SsvAntes(normas->BeforeOpen, [norma](TDataSet*) {
      TClientDataSet* lista = dmLookMov() ? dmLookMov()->Lista(QStringLiteral("cdsLookNormaReferenciada")) : nullptr;
      if (lista && !lista->Active())
        lista->Open();
      norma->LookupDataSet = lista;
    });
    SsvAoMudar(normas, "IDNORMAREFERENCIADA", [](TField* F) {
      TDataSet* d = F->DataSet();
      const auto q = OpenSQLQuery(QStringLiteral("SELECT DESCRICAO, CODIGONORMA FROM DNORMAREFERENCIADA WHERE "
                                                 "CODCOLIGADA = :1 AND IDNORMAREFERENCIADA = :2"),
                                  {SsvCampo(d, "CODCOLIGADA"), F->Value()});
      // Each pair is the target column and its source: NORMA takes DESCRICAO, CODIGONORMA takes
      // the column of the same name. If the norm is not found both become null, so no text of the
      // former norm remains.
      for (const auto& [campo, coluna] : {std::pair{"NORMA", "DESCRICAO"}, {"CODIGONORMA", "CODIGONORMA"}})
        if (TField* f = d->FindField(QLatin1String(campo)))
          f->SetValue(q->IsEmpty() ? QVariant() : q->FieldByName(QLatin1String(coluna))->Value());
    });
  }

  // accounting lines show their accounts
  for (const char* n : {"TMovContDeb", "TMovContCred"}) {
    TDataSet* d = ds(n);
    // Makes the value function for one account column. Coluna is copied as a pointer to a literal,
    // so it outlives this loop.
    const auto conta = [this](const char* Coluna) {
      return [this, Coluna](TDataSet* D) -> QVariant {
        const QVariant codigo = SsvCampo(D, "CODCONTA");
        if (codigo.isNull())
          return QVariant();
        // The account's company comes from the row's CODCOLCONTA, which may differ from the
        // company of the session.
        return LookupCalc()->ContaContabil(SsvCampo(D, "CODCOLCONTA").toInt(), codigo.toString(), QLatin1String(Coluna),
                                           QVariant());
      };
    };
    SsvExibicao(d, "DESCCONTA", 60, conta("DESCRICAO"));
    SsvExibicao(d, "REDUZIDO", 20, conta("REDUZIDO"));
  }
  SsvExibicao(ds("TMovContRat"), "REDUZIDO", 20, [this](TDataSet* D) -> QVariant {
    const QVariant codigo = SsvCampo(D, "CODCONTAGER");
    if (codigo.isNull())
      return QVariant();
    return LookupCalc()->ContaGerencial(SsvCampo(D, "CODCOLCONTAGER").toInt(), codigo.toString(),
                                        QStringLiteral("REDUZIDO"), QVariant());
  });
  // protective equipment: whether the equipment is no longer valid
  LigaHistoricoEPI();
  SsvExibicao(ds("VHistEPI"), "INVALIDO", 5, [](TDataSet* D) -> QVariant {
    // One query per calculated row, with 0 as the value when the equipment is not found.
    return ExecSQLValor(QStringLiteral(
                            "SELECT INVALIDO FROM VEPI (NOLOCK) WHERE CODCOLIGADA=:1 AND CODEPI=:2 AND CODIDENTEPI=:3"),
                        {MdDadosApp()->GetCodColigada(), SsvCampo(D, "CODEPI"), SsvCampo(D, "CODIDENTEPI")}, 0);
  });
  // batches of the items: the batch number
  SsvExibicao(ds("TItmLotePrd"), "NUMLOTE", 40, [this](TDataSet* D) -> QVariant {
    const QVariant lote = SsvCampo(D, "IDLOTE");
    if (lote.isNull())
      return QVariant();
    return LookupCalc()->LoteProduto(MdDadosApp()->GetCodColigada(), lote.toInt(), QStringLiteral("NUMLOTE"),
                                     QVariant());
  });

  // the fiscal record of a final consumer takes no deferral of tax
  SsvAntes(ds("TMovFiscal")->BeforePost, [this](TDataSet* D) {
    // Only a flag of exactly 1 is refused together with a deferral; a missing or null flag passes.
    // The step comes before those LigaSatelites put on this event, so a refused record has not had
    // its export and import fields cleared.
    const TField* consumidor = D->FindField(QStringLiteral("OPERACAOCONSUMIDORFINAL"));
    if (consumidor && !consumidor->IsNull() && consumidor->AsInteger() == 1 && Serv()->TemDiferimentoIcms())
      throw Exception(QStringLiteral("Não é permitido Diferimento em operação para Consumidor Final."));
  });

  // the items a return took go before its relation
  SsvAntes(ds("qRelMovDevolucao")->BeforeDelete, [this](TDataSet*) { Serv()->RemoveItensMovRelacionado(); });
}
